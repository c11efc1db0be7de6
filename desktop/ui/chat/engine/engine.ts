// One conversation engine: the message list of the open conversation, its history and storage,
// and the operations the chat screen calls. No React here; `useConversation` wraps it.
import { nowIso } from './time';
import { createStore, type StoreApi } from 'zustand/vanilla';
import { createCalendarImporter } from './commands/calendar';
import { artifactMessage } from './commands/artifact';
import type { ConvRef } from './conversation';
import type { EngineDeps } from './deps';
import { createDiagnostics, type Diagnostics } from './diagnostics';
import { readArtifact } from './events';
import { mergeHistory, openingList } from './history';
import { conversationKey, identityKey, makeStillCurrent, scopedKey } from './identity';
import { PendingStore } from './pendingStore';
import { fromRecords } from './record';
import { registerRunHandle, registerSteerTarget, runHandles } from './registry';
import { ReplyRun, type RunHost, type RunSpec } from './run';
import { saveMessage, type SaveContext } from './save';
import { patchRunSlot, recentList, rememberRecent, setLiveReply, sharedChat, type GroupApproval, type RunSlot, type SharedChatState } from './stores';
import { SteerTarget } from './steer';
import { GROUP_TITLE_DEFAULT } from './texts';
import type { AttachmentRef, ChatMessage, PersistStatus } from './types';

export interface Member {
  id: string;
  name: string;
  avatar?: string;
  systemPrompt?: string;
  model?: string;
}

export interface EngineInputs {
  topicId: string;
  threadId?: string;
  systemPrompt?: string;
  members?: Member[];
  groupTitle?: string;
  orchestration?: { enabled: boolean; model?: string };
  meeting?: boolean;
  sessionAgentId?: string;
  singleAgent?: boolean;
  /** The session agent's own skills (not the globally chosen list). */
  sessionAgentSkills?: string[];
  lookupAgent?(id: string): { name?: string; avatar?: string } | undefined;
}

export interface EngineView {
  messages: ChatMessage[];
  isRunning: boolean;
  historyLoading: boolean;
  historyFailed: boolean;
  groupApproval: GroupApproval | undefined;
}

/** A member's orchestration round; supplied by group chats. Without one, members fall back to the supervisor. */
export interface MemberRoundRequest {
  /** The addressed member; empty when the turn names none. */
  memberId: string;
  text: string;
  history: unknown[];
  forced?: boolean;
  images?: string[];
  attachments?: AttachmentRef[];
  fileContexts?: unknown[];
}

/** `ordinary` hands the turn back: it runs as the ordinary chat. */
export type MemberRoundRunner = (engine: ConversationEngine, request: MemberRoundRequest) => Promise<void | 'ordinary'>;

const inputDefaults = (inputs: EngineInputs) => ({
  ...inputs,
  threadId: inputs.threadId ?? '',
  groupTitle: inputs.groupTitle ?? GROUP_TITLE_DEFAULT,
  sessionAgentId: inputs.sessionAgentId || 'default',
  members: inputs.members ?? [],
});

export type ResolvedInputs = ReturnType<typeof inputDefaults>;

// Calendar blocks are imported once per page life, whatever the number of engines.
let pageCalendar = createCalendarImporter();

/** Forgets the imported calendar blocks (tests). */
export function resetCalendarImports(): void {
  pageCalendar = createCalendarImporter();
}
const handledArtifacts = new WeakSet<object>();

/** The parts of a run slot the view shows; the mirror alone follows the shown list and changes nothing. */
const runStateChanged = (a: RunSlot | undefined, b: RunSlot | undefined) =>
  a !== b && (a?.running !== b?.running || a?.memberRuns !== b?.memberRuns || a?.groupApproval !== b?.groupApproval || !a?.runtimeMessages !== !b?.runtimeMessages);

export class ConversationEngine implements RunHost {
  readonly view: StoreApi<EngineView>;
  readonly pending: PendingStore;
  readonly diag: Diagnostics;
  readonly stillCurrent: (identity: string) => boolean;
  /** Questions this engine answered: `{messageId}:{interruptId}`. */
  readonly answered = new Set<string>();
  readonly savingIds = new Set<string>();
  memberRunner: MemberRoundRunner | undefined;
  lastRegenerateAt = -Infinity;
  /** A turn between its checks and its run's start. */
  turnInFlight = false;
  private inputs: ResolvedInputs = inputDefaults({ topicId: '' });
  private current: ConvRef | undefined;
  private list: ChatMessage[] = [];
  /** Set while a streamed reply's list write waits for its live copy, which publishes both at once. */
  private holdPublish = false;
  private loadSeq = 0;
  /** A run list or live reply that existed when the conversation opened: its end reloads the history once. */
  private openedWith = { live: false, mirror: false };
  private readonly cleanups: (() => void)[] = [];

  constructor(readonly deps: EngineDeps) {
    this.pending = new PendingStore(deps.storage);
    this.diag = createDiagnostics(deps.storage, deps.now);
    this.stillCurrent = makeStillCurrent(deps.identity);
    this.view = createStore<EngineView>()(() => ({ messages: [], isRunning: false, historyLoading: false, historyFailed: false, groupApproval: undefined }));
    this.cleanups.push(sharedChat.subscribe((s, before) => this.onShared(s, before)));
    const onArtifact = (frame: Record<string, unknown>) => this.onArtifact(frame);
    this.cleanups.push(deps.channel.onChat(onArtifact), deps.channel.onEvent(onArtifact));
    let first = true;
    this.cleanups.push(
      deps.channel.onStatus((connected) => {
        if (first) return void (first = false);
        this.onChannel(connected);
      }),
    );
  }

  get settings(): ResolvedInputs {
    return this.inputs;
  }

  get ref(): ConvRef | undefined {
    return this.current;
  }

  /** The list with the live reply laid over it, hiding messages of another scope. */
  messages(): ChatMessage[] {
    return this.view.getState().messages;
  }

  listed(): ChatMessage[] {
    return this.list;
  }

  /** Takes new inputs; a change of topic, thread or user opens that conversation. */
  setInputs(inputs: EngineInputs): void {
    this.inputs = inputDefaults(inputs);
    const ref = this.refNow();
    if (ref?.key === this.current?.key) return this.renamePendingMembers();
    this.leave();
    this.current = ref;
    if (ref) this.open(ref);
    else this.publish();
  }

  /** Pending replies of members take the members' current names and avatars. */
  private renamePendingMembers(): void {
    const ref = this.current;
    if (!ref) return;
    const members = new Map(this.inputs.members.map((m) => [m.id, m]));
    for (const message of this.listOf(ref) ?? []) {
      const member = message.pending && message.agentId ? members.get(message.agentId) : undefined;
      if (member && (message.name !== member.name || message.avatar !== member.avatar)) this.write(ref, { ...message, name: member.name, avatar: member.avatar });
    }
  }

  dispose(): void {
    this.leave();
    for (const cleanup of this.cleanups.splice(0)) cleanup();
  }

  refNow(): ConvRef | undefined {
    const { topicId, threadId } = this.inputs;
    if (!topicId) return undefined;
    const identity = identityKey(this.deps.identity());
    const key = scopedKey(identity, topicId, threadId);
    return { topicId, threadId, identity, scope: key, key, convKey: conversationKey(topicId, threadId) };
  }

  private leave(): void {
    const ref = this.current;
    if (!ref) return;
    patchRunSlot(ref.key, { running: undefined });
    const mirror = sharedChat.getState().runs[ref.key]?.runtimeMessages;
    rememberRecent(ref.key, mirror ?? this.list, this.deps.now());
    this.current = undefined;
    this.list = [];
  }

  private open(ref: ConvRef): void {
    const shared = sharedChat.getState();
    // a run that went on meanwhile kept writing into the mirror: it is newer than the remembered list
    const mirror = shared.runs[ref.key]?.runtimeMessages;
    this.list = openingList(mirror ?? recentList(ref.key, this.deps.now()), this.pending.forScope(ref.scope));
    this.openedWith = { live: !!shared.liveReplies[ref.key], mirror: !!shared.runs[ref.key]?.runtimeMessages };
    this.view.setState({ historyFailed: false });
    this.publish();
    void this.loadHistory(ref, true);
  }

  async reloadHistory(ref?: ConvRef): Promise<void> {
    const target = ref ?? this.current;
    if (target && target.key === this.current?.key) await this.loadHistory(target, false);
  }

  /** Repeats the first load after a failure. */
  retryHistory(): Promise<void> {
    return this.current ? this.loadHistory(this.current, true) : Promise.resolve();
  }

  private async loadHistory(ref: ConvRef, first: boolean): Promise<void> {
    const seq = ++this.loadSeq;
    this.view.setState({ historyLoading: true });
    try {
      const records = await this.deps.api.listMessages(ref.topicId, ref.threadId);
      if (seq !== this.loadSeq || ref.key !== this.current?.key || !this.stillCurrent(ref.identity)) return;
      const { messages, stored } = mergeHistory({ device: fromRecords(records), local: this.list, pending: this.pending.forScope(ref.scope), saving: this.savingIds });
      for (const id of stored) void this.pending.remove(id);
      this.setCurrentList(ref, messages);
      this.view.setState({ historyFailed: false });
    } catch {
      if (seq === this.loadSeq && first && ref.key === this.current?.key) this.view.setState({ historyFailed: true });
    } finally {
      if (seq === this.loadSeq) this.view.setState({ historyLoading: false });
      this.publish();
    }
  }

  // ---- list writes (RunHost) ----

  findMessage(ref: ConvRef, id: string): ChatMessage | undefined {
    return this.listOf(ref)?.find((m) => m.id === id) ?? sharedChat.getState().liveReplies[ref.key];
  }

  /** The list a run of `ref` writes into: the shown one, else the conversation's mirror while it has one. */
  listOf(ref: ConvRef): ChatMessage[] | undefined {
    if (ref.key === this.current?.key) return this.list;
    return sharedChat.getState().runs[ref.key]?.runtimeMessages;
  }

  /** The shown list; its mirror follows so that leaving and coming back shows the latest. */
  private setCurrentList(ref: ConvRef, next: ChatMessage[]): void {
    this.list = next;
    if (sharedChat.getState().runs[ref.key]?.runtimeMessages) patchRunSlot(ref.key, { runtimeMessages: next });
  }

  private setListOf(ref: ConvRef, next: ChatMessage[]): void {
    if (ref.key === this.current?.key) {
      this.setCurrentList(ref, next);
      if (!this.holdPublish) this.publish();
    } else if (sharedChat.getState().runs[ref.key]?.runtimeMessages) patchRunSlot(ref.key, { runtimeMessages: next });
  }

  write(ref: ConvRef, message: ChatMessage): void {
    const list = this.listOf(ref);
    if (!list) return;
    const at = list.findIndex((m) => m.id === message.id);
    const next = list.slice();
    if (at >= 0) next[at] = message;
    else next.push(message);
    this.setListOf(ref, next);
  }

  /** A streamed reply: its place in the list and the page's live copy change together, published once. */
  writeLive(ref: ConvRef, message: ChatMessage): void {
    // an unchanged live copy publishes nothing, so the write itself must
    if (sharedChat.getState().liveReplies[ref.key] === message) return this.write(ref, message);
    this.holdPublish = true;
    try {
      this.write(ref, message);
    } finally {
      this.holdPublish = false;
    }
    setLiveReply(ref.key, message);
  }

  drop(ref: ConvRef, id: string): void {
    const list = this.listOf(ref);
    if (list?.some((m) => m.id === id)) this.setListOf(ref, list.filter((m) => m.id !== id));
  }

  replaceList(ref: ConvRef, next: ChatMessage[]): void {
    this.setListOf(ref, next);
  }

  private showStatus(ref: ConvRef, id: string, status: PersistStatus, error?: string): void {
    const message = this.listOf(ref)?.find((m) => m.id === id);
    if (!message) return;
    const next: ChatMessage = { ...message, persistStatus: status };
    if (error) next.persistError = error;
    else delete next.persistError;
    this.write(ref, next);
  }

  saveContext(ref: ConvRef): SaveContext {
    return {
      api: this.deps.api,
      pending: this.pending,
      stillCurrent: this.stillCurrent,
      currentModel: () => this.deps.ui(ref.topicId).model,
      isAnswered: (m) => !!m.interrupt && this.answered.has(`${m.id}:${m.interrupt.id}`),
      showStatus: (id, status, error) => this.showStatus(ref, id, status, error),
      notify: this.deps.notify,
    };
  }

  async save(ref: ConvRef, message: ChatMessage, options: { notice?: boolean } = {}): Promise<boolean> {
    this.savingIds.add(message.id);
    try {
      const ok = await saveMessage(this.saveContext(ref), { topicId: ref.topicId, threadId: ref.threadId, identity: ref.identity, scope: ref.scope }, message, options);
      this.diag('persist', { id: message.id, ok });
      return ok;
    } finally {
      this.savingIds.delete(message.id);
    }
  }

  registerRun(ref: ConvRef, run: { abort(): void }, manageRunning: boolean): () => void {
    const off = registerRunHandle(ref.key, { abort: () => run.abort(), managed: manageRunning });
    this.publish();
    return () => {
      off();
      this.publish();
    };
  }

  registerSteerTarget(key: string, target: SteerTarget): () => void {
    return registerSteerTarget(key, target);
  }

  onCalendar(result: unknown): void {
    pageCalendar(result, this.deps.importIcs);
  }

  /** Starts a run on this engine; resolves with whether it finished with `interrupt`. */
  startRun(spec: RunSpec): Promise<boolean> {
    const run = new ReplyRun(this, spec, (r) => new SteerTarget(this, r, spec.options?.steerAgentId ?? 'default', r.isLive));
    return run.start().then((interrupted) => {
      this.diag('finish', { conv: spec.convId, reply: run.replyId, interrupted });
      return interrupted;
    });
  }

  /** Starts the relay's authentication recovery when the channel is down in relay mode. */
  async wakeRelay(): Promise<void> {
    if (this.deps.channel.isConnected() || !this.deps.identity().relay) return;
    await this.deps.api.me().catch(() => undefined);
  }

  // ---- publishing ----

  publish(): void {
    const ref = this.current;
    const shared = sharedChat.getState();
    const live = ref ? shared.liveReplies[ref.key] : undefined;
    let messages = this.list;
    if (live) {
      const at = messages.findIndex((m) => m.id === live.id);
      messages = at >= 0 ? messages.map((m, i) => (i === at ? live : m)) : [...messages, live];
    }
    if (ref) messages = messages.filter((m) => !shared.origins[m.id] || shared.origins[m.id] === ref.scope);
    const slot = ref ? shared.runs[ref.key] : undefined;
    const streaming = ref ? runHandles(ref.key).some((h) => h.managed) : false;
    this.view.setState({
      messages,
      isRunning: streaming || (slot?.memberRuns ?? 0) > 0 || slot?.running === true || live?.pending === true,
      groupApproval: slot?.groupApproval,
    });
  }

  private onShared(state: SharedChatState, before: SharedChatState): void {
    const key = this.current?.key;
    if (!key) return;
    const ended = (this.openedWith.live && !state.liveReplies[key]) || (this.openedWith.mirror && !state.runs[key]?.runtimeMessages);
    if (ended) {
      this.openedWith = { live: false, mirror: false };
      void this.reloadHistory();
    }
    // a run held by another engine of this page (the screen was left and came back) writes into the mirror
    const mirror = state.runs[key]?.runtimeMessages;
    const adopted = !!mirror && mirror !== this.list && mirror !== before.runs[key]?.runtimeMessages;
    if (adopted) this.list = mirror;
    if (adopted || state.liveReplies[key] !== before.liveReplies[key] || runStateChanged(state.runs[key], before.runs[key]) || state.origins !== before.origins) this.publish();
  }

  // ---- channel ----

  private onArtifact(frame: Record<string, unknown>): void {
    const event = readArtifact(frame);
    const ref = this.current;
    if (!event || !ref || handledArtifacts.has(frame)) return;
    const message = artifactMessage(event, ref.topicId, this.deps.newId, nowIso(this.deps.now()));
    if (!message) return;
    handledArtifacts.add(frame);
    this.write(ref, message);
    void this.save(ref, message);
  }

  private onChannel(connected: boolean): void {
    const ref = this.current;
    if (!ref) return;
    if (connected) void this.deps.channel.attachChat(ref.topicId);
    else void this.expireOpenQuestions(ref, false);
  }

  /**
   * Expires the open questions of the topic: state `expired`, a cancel to each question's conversation
   * (when asked), saved without notice; the live reply's question too.
   */
  async expireOpenQuestions(ref: ConvRef, cancel: boolean): Promise<void> {
    const cancelled = new Set<string>();
    const saves: Promise<unknown>[] = [];
    const live = sharedChat.getState().liveReplies[ref.key];
    const open = (m: ChatMessage) => m.interrupt && m.interruptState !== 'expired' && belongsToTopic(m.interruptResume?.conv_id, ref.topicId);
    for (const message of this.listOf(ref) ?? []) {
      if (!open(message)) continue;
      const conv = message.interruptResume?.conv_id || ref.topicId;
      if (cancel && !cancelled.has(conv)) {
        cancelled.add(conv);
        this.deps.channel.cancelChat(conv);
      }
      const expired: ChatMessage = { ...message, interruptState: 'expired' };
      this.write(ref, expired);
      if (!message.pending) saves.push(this.save(ref, expired, { notice: false }));
    }
    if (live && open(live)) setLiveReply(ref.key, { ...live, interruptState: 'expired' });
    await Promise.all(saves);
  }
}

/** A question's conversation is the topic's when absent, equal to it, or `{topic}#…`. */
export const belongsToTopic = (convId: string | undefined, topicId: string) => !convId || convId === topicId || convId.startsWith(`${topicId}#`);

export function createConversationEngine(deps: EngineDeps): ConversationEngine {
  return new ConversationEngine(deps);
}
