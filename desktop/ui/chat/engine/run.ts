// One run of an agent, from the frame written to the stored reply: listeners, claims, the idle
// timer, the send step, abort and the one finish.
import { joinClaimGroup, leaveClaimGroup, claim, type ClaimMember } from './claimGroups';
import type { ConvRef } from './conversation';
import type { Diagnostics } from './diagnostics';
import type { EngineDeps } from './deps';
import { readChatEvent, type ChatEvent, type ToolCall, type ToolResultPayload } from './events';
import { idleLimit } from './idleLimit';
import type { PendingStore } from './pendingStore';
import { questionSummary } from './questionSummary';
import { appendWarning, initialRunState, reduceRun, type RunEffect, type RunState } from './runReducer';
import { setContextUsage, setLiveReply, sharedChat } from './stores';
import { EMPTY_CANCELLED, EMPTY_ERROR, IDLE_TIMEOUT, NETWORK_LOST, SEND_THREW, SPECIALIST_BODY, SPECIALIST_TITLE } from './texts';
import type { ChatMessage, InterruptState, ResumeMeta } from './types';
import type { SteerTarget } from './steer';

export interface RunHost {
  deps: EngineDeps;
  pending: PendingStore;
  stillCurrent(identity: string): boolean;
  findMessage(ref: ConvRef, id: string): ChatMessage | undefined;
  write(ref: ConvRef, message: ChatMessage): void;
  /** Writes a reply that is also the conversation's live one, in one publish. */
  writeLive(ref: ConvRef, message: ChatMessage): void;
  drop(ref: ConvRef, id: string): void;
  save(ref: ConvRef, message: ChatMessage, options?: { notice?: boolean }): Promise<boolean>;
  reloadHistory(ref: ConvRef): Promise<void>;
  /** Registers an abort handle under the conversation key; returns its removal. */
  registerRun(ref: ConvRef, run: { abort(): void }, manageRunning: boolean): () => void;
  registerSteerTarget(key: string, target: SteerTarget): () => void;
  onCalendar(result: unknown): void;
  diag: Diagnostics;
}

export interface RunOptions {
  manageRunning?: boolean;
  live?: boolean;
  identity?: string;
  interruptState?: InterruptState;
  resumeMeta?: ResumeMeta;
  steerAgentId?: string;
  completedContentFallback?: string;
  delegateStatus?: boolean;
  onToolCall?(call: ToolCall): void;
  onToolResult?(result: ToolResultPayload): void;
  onStartFailure?(): void;
  onFirstEvent?(): void;
}

export interface RunSpec {
  ref: ConvRef;
  replyId: string;
  convId: string;
  /** Writes the turn's frame; true when it was written. */
  send(signal: AbortSignal): Promise<boolean>;
  options?: RunOptions;
}

export function failReason(text: string): string {
  if (text.includes('网络连接中断')) return 'ws_disconnected';
  if (text.includes('超时')) return 'idle_timeout';
  if (text.includes('发送失败')) return 'send_failed';
  return 'other';
}

export class ReplyRun {
  private state: RunState;
  private readonly options: RunOptions;
  private readonly member: ClaimMember = { claimedAny: false, standby: false, finished: false };
  private readonly abortController = new AbortController();
  private readonly cleanups: (() => void)[] = [];
  private sent = false;
  private sawEvent = false;
  private timer: unknown = null;
  /** When the armed idle timer fires; it re-checks against the last event before giving up. */
  private timerDueAt = Infinity;
  private lastEventAt = 0;
  private idleMs = 0;
  /** Set while a streamed reply waits for the next frame to be published. */
  private publishQueued = false;
  private finished = false;
  private standbyCopy: ChatMessage | undefined;
  private readonly startedAt: number;
  private readonly earlierMs: number;
  private saveChain: Promise<unknown> = Promise.resolve();
  private serverTrace = '';
  private settle!: (interrupted: boolean) => void;
  readonly done = new Promise<boolean>((resolve) => (this.settle = resolve));
  readonly steerTarget: SteerTarget | undefined;

  constructor(
    private readonly host: RunHost,
    private readonly spec: RunSpec,
    makeSteerTarget?: (run: ReplyRun) => SteerTarget,
  ) {
    this.options = spec.options ?? {};
    this.startedAt = host.deps.now();
    const existing = host.findMessage(spec.ref, spec.replyId);
    this.earlierMs = existing?.durationMs ?? 0;
    const reply: ChatMessage = {
      ...(existing ?? { id: spec.replyId, role: 'assistant', content: '', createdAt: new Date(this.startedAt).toISOString() }),
      pending: true,
      runStartedAt: new Date(this.startedAt).toISOString(),
    };
    delete reply.interrupt;
    delete reply.interruptState;
    this.state = initialRunState(reply);
    this.steerTarget = this.options.steerAgentId && makeSteerTarget ? makeSteerTarget(this) : undefined;
  }

  get ref(): ConvRef {
    return this.spec.ref;
  }
  get convId(): string {
    return this.spec.convId;
  }
  get replyId(): string {
    return this.state.reply.id;
  }
  get reply(): ChatMessage {
    return this.state.reply;
  }
  get isLive(): boolean {
    return this.options.live === true;
  }
  get isFinished(): boolean {
    return this.finished;
  }

  private get identity(): string {
    return this.options.identity ?? this.spec.ref.identity;
  }

  /** Starts the run; resolves with whether it finished with `interrupt`. */
  start(): Promise<boolean> {
    const { ref, convId } = this.spec;
    joinClaimGroup(convId, this.member);
    this.host.diag('join', { conv: convId, reply: this.replyId });
    this.cleanups.push(() => leaveClaimGroup(convId, this.member));
    this.cleanups.push(this.host.registerRun(ref, { abort: () => this.abort() }, this.options.manageRunning !== false));
    if (this.steerTarget) {
      const key = this.isLive ? ref.key : `${ref.key}#${convId}`;
      this.cleanups.push(this.host.registerSteerTarget(key, this.steerTarget));
    }
    this.publish();
    // The listener is on before the frame is written; events before "sent" are ignored.
    this.cleanups.push(this.host.deps.channel.onChat((frame) => this.onFrame(frame)));
    let first = true;
    this.cleanups.push(
      this.host.deps.channel.onStatus((connected) => {
        if (first) return void (first = false);
        if (!connected && this.sent) this.fail(NETWORK_LOST);
      }),
    );
    void this.sendStep();
    return this.done;
  }

  abort(): void {
    if (this.finished) return;
    this.host.deps.channel.cancelChat(this.spec.convId);
    void this.finish('cancelled');
  }

  /** Continues the run under a new reply id (an applied split steer); returns the closed reply. */
  splitTo(newId: string): ChatMessage {
    this.flushPublish();
    const closed: ChatMessage = { ...this.state.reply, pending: false, durationMs: this.elapsed() };
    this.host.write(this.spec.ref, closed);
    const now = new Date(this.host.deps.now()).toISOString();
    this.state = { ...initialRunState({ id: newId, role: 'assistant', content: '', createdAt: now, pending: true, runStartedAt: now, name: closed.name, agentId: closed.agentId, avatar: closed.avatar, round: closed.round }), delegates: this.state.delegates };
    return closed;
  }

  /** Publishes the current reply after a split and its user message. */
  continueAfterSplit(): void {
    this.publish();
  }

  /** Chains a save behind the run's earlier saves. */
  chainSave<T>(work: () => Promise<T>): Promise<T> {
    const next = this.saveChain.then(work, work);
    this.saveChain = next.catch(() => undefined);
    return next;
  }

  private elapsed(): number {
    return this.earlierMs + (this.host.deps.now() - this.startedAt);
  }

  private async sendStep(): Promise<void> {
    if (!this.host.stillCurrent(this.identity)) return void this.finish('error');
    let ok: boolean;
    try {
      ok = await this.spec.send(this.abortController.signal);
    } catch {
      return this.fail(SEND_THREW);
    }
    if (this.finished) return;
    if (!ok) return this.fail(NETWORK_LOST);
    this.sent = true;
    this.host.diag('fired', { conv: this.spec.convId, reply: this.replyId });
    this.armTimer();
  }

  // Deltas arrive up to a thousand a second: each only notes its time, and the one armed timer
  // re-arms for the rest of the limit when it fires early.
  private armTimer(): void {
    const now = this.host.deps.now();
    this.lastEventAt = now;
    this.idleMs = idleLimit(this.state.reply.tools);
    if (this.timer !== null && this.timerDueAt <= now + this.idleMs) return;
    this.scheduleIdle(this.idleMs);
  }

  private scheduleIdle(ms: number): void {
    const { timers } = this.host.deps;
    if (this.timer !== null) timers.clearTimeout(this.timer);
    this.timerDueAt = this.host.deps.now() + ms;
    this.timer = timers.setTimeout(() => this.onIdleTimer(), ms);
  }

  private onIdleTimer(): void {
    this.timer = null;
    // bounded by the limit, so a clock set back cannot stretch the wait
    const left = Math.min(this.idleMs, this.lastEventAt + this.idleMs - this.host.deps.now());
    if (left > 0) return this.scheduleIdle(left);
    this.host.deps.channel.cancelChat(this.spec.convId);
    this.fail(IDLE_TIMEOUT);
  }

  private onFrame(frame: Record<string, unknown>): void {
    if (this.finished || frame.conv_id !== this.spec.convId) return;
    const event = readChatEvent(frame);
    if (!event) return;
    if (event.type.startsWith('chat.steer.')) return void this.steerTarget?.handleEvent(event);
    if (!this.sent || event.type === 'artifact') return;
    if (event.type === 'heartbeat') return this.armTimer();
    const outcome = claim(this.spec.convId, this.member, frame);
    if (outcome === 'standby') this.goStandby();
    if (outcome === 'standby' || outcome === 'skip') {
      // the run this one stood by for is over
      if (event.type === 'done' && this.member.standby) void this.finish('cancelled');
      return;
    }
    if (outcome === 'restored') this.restore();
    this.handle(event);
  }

  private handle(event: ChatEvent): void {
    if (!this.sawEvent) {
      this.sawEvent = true;
      this.serverTrace = event.traceId;
      this.host.diag('ev', { conv: this.spec.convId, type: event.type });
      this.options.onFirstEvent?.();
      this.record('session.first_token', { ms: this.host.deps.now() - this.startedAt });
    }
    this.state = reduceRun(this.state, event, { interruptState: this.options.interruptState, resumeMeta: this.options.resumeMeta, completedContentFallback: this.options.completedContentFallback, trackDelegates: this.options.delegateStatus });
    for (const effect of this.state.effects) this.apply(effect);
    if (event.type === 'interrupt') this.record('session.interrupt', { kind: event.interrupt.kind ?? '', ms: this.host.deps.now() - this.startedAt });
    if (isTextDelta(event) && this.state.finish === undefined) this.queuePublish();
    else this.publish();
    if (this.state.finish !== undefined) return void this.finish(this.state.finish);
    this.armTimer();
  }

  private apply(effect: RunEffect): void {
    switch (effect.kind) {
      case 'toolCall':
        return this.options.onToolCall?.(effect.call);
      case 'toolResult':
        return this.options.onToolResult?.(effect.result);
      case 'calendar':
        return this.host.onCalendar(effect.result);
      case 'specialist':
        return this.host.deps.notify(SPECIALIST_TITLE, SPECIALIST_BODY);
      case 'context':
        return setContextUsage(this.spec.ref.topicId, effect.context);
      case 'productResume':
        return;
    }
  }

  private record(name: string, props: Record<string, unknown>): void {
    this.host.deps.record(name, { ...props, topic_id: this.spec.ref.topicId, conv_id: this.spec.convId });
  }

  /** Text deltas publish at most once a frame; any other write publishes the latest state at once. */
  private queuePublish(): void {
    const { nextFrame } = this.host.deps.timers;
    if (!nextFrame) return this.publish();
    if (this.publishQueued) return;
    this.publishQueued = true;
    nextFrame(() => this.flushPublish());
  }

  private flushPublish(): void {
    if (this.publishQueued) this.publish();
  }

  private publish(): void {
    this.publishQueued = false;
    if (this.member.standby) return;
    if (this.isLive) this.host.writeLive(this.spec.ref, this.state.reply);
    else this.host.write(this.spec.ref, this.state.reply);
  }

  private goStandby(): void {
    this.standbyCopy = this.state.reply;
    this.host.drop(this.spec.ref, this.state.reply.id);
    if (sharedChat.getState().liveReplies[this.spec.ref.key]?.id === this.state.reply.id) setLiveReply(this.spec.ref.key, undefined);
  }

  private restore(): void {
    if (this.standbyCopy) this.state = { ...this.state, reply: this.standbyCopy };
    this.standbyCopy = undefined;
  }

  private fail(text: string): void {
    if (this.finished) return;
    this.record('session.fail', { reason: failReason(text), ms: this.host.deps.now() - this.startedAt });
    if (this.member.standby) return void this.finish('cancelled');
    if (!this.sawEvent && this.options.onStartFailure) {
      this.options.onStartFailure();
      return void this.finish('error');
    }
    this.state = { ...this.state, reply: { ...this.state.reply, content: appendWarning(this.state.reply.content, text) } };
    this.publish();
    void this.finish('error');
  }

  private async finish(finish: string): Promise<void> {
    if (this.finished) return;
    // the live copy shows over the list until the reply is stored, so it must hold the last delta
    this.flushPublish();
    this.finished = true;
    this.member.finished = true;
    const { deps } = this.host;
    const trace = deps.traceOf(this.spec.convId);
    this.record('session.done', { finish, ms: deps.now() - this.startedAt, ...(this.serverTrace && this.serverTrace !== trace ? { server_trace_id: this.serverTrace } : {}) });
    this.steerTarget?.settleAll(finish === 'cancelled' ? 'cancelled' : 'run_ended');
    if (this.timer !== null) deps.timers.clearTimeout(this.timer);
    this.abortController.abort();
    for (const cleanup of this.cleanups.splice(0)) cleanup();
    if (this.member.standby) return this.settle(false);
    const interrupted = finish === 'interrupt';
    const reply = this.completed(finish);
    if (!this.host.stillCurrent(this.identity)) {
      if (reply.content || reply.tools?.length || reply.interrupt) {
        const ref = this.spec.ref;
        await this.host.pending.upsert({ ...reply, pending: undefined, topicId: ref.topicId, threadId: ref.threadId, scope: ref.scope, persistStatus: 'failed' });
      }
      return this.settle(interrupted);
    }
    this.state = { ...this.state, reply };
    this.host.write(this.spec.ref, reply);
    await this.store(reply, interrupted);
    this.settle(interrupted);
  }

  private completed(finish: string): ChatMessage {
    const reply: ChatMessage = { ...this.state.reply, durationMs: this.elapsed() };
    delete reply.pending;
    if (!reply.content && !reply.interrupt) {
      if (finish === 'cancelled') reply.content = EMPTY_CANCELLED;
      else if (finish === 'error') reply.content = EMPTY_ERROR;
    }
    if (reply.interrupt) {
      reply.interruptState = interruptedState(this.options.interruptState, finish);
      if (!reply.content) reply.content = questionSummary(reply.interrupt);
    }
    return reply;
  }

  private async store(reply: ChatMessage, interrupted: boolean): Promise<void> {
    const { ref } = this.spec;
    const live = this.isLive;
    if (reply.interrupt) {
      const saving = this.chainSave(async () => {
        if (await this.host.save(ref, reply)) await this.host.reloadHistory(ref);
      });
      if (live && interrupted) setLiveReply(ref.key, reply);
      else if (live) setLiveReply(ref.key, undefined);
      if (reply.interruptState === 'staged') await saving;
      return;
    }
    if (!interrupted && (reply.content || reply.tools?.length)) {
      // the live copy stays (the conversation counts as running) until the reply is stored, so a
      // next turn's history holds it; a failed save leaves it in the list, shown failed
      await this.chainSave(async () => {
        const ok = await this.host.save(ref, reply);
        if (ok && live) await this.host.reloadHistory(ref);
        if (live) setLiveReply(ref.key, undefined);
      });
      return;
    }
    if (live) setLiveReply(ref.key, undefined);
  }
}

function isTextDelta(event: ChatEvent): boolean {
  return event.type === 'assistant.delta' || event.type === 'assistant.reasoning';
}

function interruptedState(runState: InterruptState | undefined, finish: string): InterruptState {
  if (finish !== 'interrupt') return 'expired';
  return runState === 'staged' ? 'staged' : 'active';
}

