export { LazyMarkdown } from './LazyMarkdown';
export type { ChatMarkdownProps } from './ChatMarkdown';
export type { MarkdownEnvironment, MediaKind, ResolvedFile } from './context';
export type { ProseTransformer } from './prose';
export { cjkShare, visibleLength } from './cjk';
