export { LazyMarkdown, LazyMarketMarkdown, loadMarkdownWhenIdle } from './LazyMarkdown';
export { ExternalLink } from './ExternalLink';
export { isWebAddress, marketUrl } from './urlPolicy';
export type { ChatMarkdownProps } from './ChatMarkdown';
export type { MarkdownEnvironment, MediaKind, ResolvedFile } from './context';
export type { ProseTransformer } from './prose';
export { cjkShare, visibleLength } from './cjk';
