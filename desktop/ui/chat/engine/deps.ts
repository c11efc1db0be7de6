// What an engine needs from the page, injected so tests pass fakes.
import type { ChatInput, ResumeInput, SteerInput } from '../../shell/live/frames';
import type { ImportIcs } from './commands/calendar';
import type { IdentityParts } from './identity';
import type { SaveApi } from './save';
import type { KeyValueStorage } from './storageSlot';

type Frame = Record<string, unknown>;

export interface ChatChannel {
  onChat(listener: (frame: Frame) => void): () => void;
  onEvent(listener: (frame: Frame) => void): () => void;
  /** Called at once with the current state, then on every change. */
  onStatus(listener: (connected: boolean) => void): () => void;
  isConnected(): boolean;
  sendChat(input: ChatInput, signal?: AbortSignal): Promise<boolean>;
  resumeChat(input: ResumeInput, signal?: AbortSignal): Promise<boolean>;
  attachChat(topicId: string): Promise<boolean>;
  steerChat(input: SteerInput): boolean;
  cancelSteer(convId: string, steerId: string, topicId?: string): boolean;
  cancelChat(convId: string): boolean;
  cancelTopic(topicId: string): boolean;
}

export interface ChatApi extends SaveApi {
  listMessages(topicId?: string, threadId?: string): Promise<unknown>;
  deleteMessage(id: string): Promise<unknown>;
  runTool(tool: string, args: unknown): Promise<unknown>;
  me(): Promise<unknown>;
}

/** The page settings a turn is sent with. */
export interface UiSettings {
  model: string;
  deepThinking: boolean;
  /** The globally chosen skills. */
  agentSkills: string[];
  topicSkills: string[];
  chosenAccounts: string[];
  /** The topic had chosen accounts and the choice is now empty. */
  accountsCleared: boolean;
  workdir: string;
}

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
  /** Runs `fn` before the next paint. Without it, streamed replies publish on every event. */
  nextFrame?(fn: () => void): void;
}

export interface EngineDeps {
  channel: ChatChannel;
  api: ChatApi;
  identity(): IdentityParts & { relay: boolean };
  ui(topicId: string): UiSettings;
  setTopicAccounts(topicId: string, ids: string[]): void;
  storage: KeyValueStorage;
  now(): number;
  timers: Timers;
  notify(title: string, body: string): void;
  record(name: string, props: Record<string, unknown>, traceId?: string): void;
  /** The page's own trace id of a conversation's last sent frame. */
  traceOf(convId: string): string | undefined;
  importIcs: ImportIcs;
  newId(): string;
}
