import type { ChatMessage, Conversation } from '../engine';
import type { NextStepOffer } from './NextSteps';

/** What the thread hands to each message it draws. */
export interface MessageViewProps {
  message: ChatMessage;
  conversation: Conversation | null;
  agentName: string;
  /** The agent's latest reply: only it takes actions like choosing a candidate. */
  latest?: boolean;
  viewOnly?: boolean;
  /** Present when the thread offers a supplement to a sent message. */
  onSupplement?: (message: ChatMessage, text: string) => void;
  /** Follow-up actions offered under the latest reply. */
  nextSteps?: NextStepOffer;
  /** Present when the thread can branch a reply into a sub-topic. */
  onBranch?: (message: ChatMessage) => void;
}
