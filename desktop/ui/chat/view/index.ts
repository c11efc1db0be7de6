export { MessageView } from './MessageView';
export { RoundView } from './RoundView';
export { groupMessages, type MessageGroup } from './groups';
export { ThreadRow, groupKey, latestReplyId, latestUserMessageId } from './ThreadRow';
export { CardRendererProvider, type CardRenderer, type CardItem } from './cardSlot';
export type { MessageViewProps } from './types';
export type { NextStepOffer } from './NextSteps';
export { ToolDetailPanel, useToolDetail } from '../steps';
export { DockedQuestion, QuestionForm, useDockedQuestion } from '../questions';
