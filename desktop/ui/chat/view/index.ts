export { MessageView } from './MessageView';
export { RoundView } from './RoundView';
export { groupMessages, type MessageGroup } from './groups';
export type { MessageViewProps } from './types';
export type { NextStepOffer } from './NextSteps';
export { ToolDetailPanel, useToolDetail } from '../steps';
export { DockedQuestion, QuestionForm } from '../questions';
