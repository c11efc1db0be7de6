export { ResourceSpace } from './resources/ResourceSpace';
export { DocumentsScreen } from './documents/DocumentsScreen';
