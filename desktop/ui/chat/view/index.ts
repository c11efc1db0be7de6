export { MessageView } from './MessageView';
export type { MessageViewProps } from './types';
export { ToolDetailPanel, useToolDetail } from '../steps';
