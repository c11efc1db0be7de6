export { StepChain } from './StepChain';
export { ThinkingBlock } from './ThinkingBlock';
export { ToolStepRow, type SendText } from './ToolStepRow';
export { ToolDetailPanel } from './ToolDetailPanel';
export { useToolDetail } from './detailStore';
export { buildItems, type ReplyItem, type ChainEntry } from './items';
