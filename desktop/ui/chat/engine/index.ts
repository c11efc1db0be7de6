// The conversation engine: one instance per visible conversation.
import { answerInterrupt, type AnswerOptions } from './answer';
import { answerApproval } from './approval';
import type { EngineDeps } from './deps';
import { ConversationEngine, type EngineInputs, type MemberRoundRunner } from './engine';
import { editMessage, regenerate, removeMessage, retryPersistMessage, steer, stop, type SteerInputOptions } from './interventions';
import { send, type SendOptions } from './send';

export type { ChatMessage, ToolStep, Interrupt, InterruptState, ResumeMeta, AttachmentRef } from './types';
export type { EngineDeps, ChatChannel, ChatApi, UiSettings } from './deps';
export type { EngineInputs, EngineView, Member, MemberRoundRunner } from './engine';
export type { SteerOutcome } from './steer';
export { STEER_RETURN_ACTIONS, returnAction, STEER_ACK_MS } from './steer';
export { waitForApproval } from './approval';
export { resetSharedChat, sharedChat, dismissQuestion, restoreQuestion } from './stores';
export { readChatEvent, readArtifact, type ChatEvent } from './events';
export { initialRunState, reduceRun } from './runReducer';
export { clearOnSignOut } from './chatStorage';
export { isAccountQuestion } from './commands/shortVideo';

export interface Conversation {
  readonly engine: ConversationEngine;
  readonly view: ConversationEngine['view'];
  setInputs(inputs: EngineInputs): void;
  /** Re-reads the identity: a changed one reopens the conversation. */
  refresh(): void;
  setMemberRunner(runner: MemberRoundRunner | undefined): void;
  send(text: string, options?: SendOptions): Promise<boolean>;
  steer(text: string, options?: SteerInputOptions): ReturnType<typeof steer>;
  stop(): Promise<void>;
  regenerate(messageId: string): boolean;
  editMessage(messageId: string, text: string): Promise<boolean>;
  removeMessage(messageId: string): Promise<void>;
  retryPersistMessage(messageId: string): Promise<boolean>;
  answerInterrupt(messageId: string, answer: string, options?: AnswerOptions): Promise<boolean>;
  /** Group approval belongs to group orchestration; nothing to resolve without it. */
  resolveGroupApproval(approved: boolean): void;
  reloadHistory(): Promise<void>;
  dispose(): void;
}

export function createConversationEngine(deps: EngineDeps): Conversation {
  const engine = new ConversationEngine(deps);
  return {
    engine,
    view: engine.view,
    setInputs: (inputs) => engine.setInputs(inputs),
    refresh: () => engine.setInputs(engine.settings),
    setMemberRunner: (runner) => void (engine.memberRunner = runner),
    send: (text, options) => send(engine, text, options),
    steer: (text, options) => steer(engine, text, options),
    stop: () => stop(engine),
    regenerate: (id) => regenerate(engine, id),
    editMessage: (id, text) => editMessage(engine, id, text),
    removeMessage: (id) => removeMessage(engine, id),
    retryPersistMessage: (id) => retryPersistMessage(engine, id),
    answerInterrupt: (id, answer, options) => answerInterrupt(engine, id, answer, options),
    resolveGroupApproval: (approved) => answerApproval(engine.ref?.key, approved),
    reloadHistory: () => engine.retryHistory(),
    dispose: () => engine.dispose(),
  };
}
