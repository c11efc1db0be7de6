export { KnowledgeScreen } from './KnowledgeScreen';
export { DocumentsScreen } from './documents/DocumentsScreen';
