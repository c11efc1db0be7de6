// Pushing more text into a running reply instead of starting a new turn.
import { sentAttachment } from './attachments';
import type { ConvRef } from './conversation';
import type { ChatEvent } from './events';
import type { ReplyRun, RunHost } from './run';
import type { AttachmentRef, ChatMessage } from './types';

export const STEER_ACK_MS = 3000;

export type SteerOutcome = { kind: 'applied' } | { kind: 'returned'; reason: string };
export type ReturnAction = 'stop_and_resend' | 'resend' | 'hold' | 'keep';

/** What the composer does with a returned steer, by reason; unknown reasons stop and resend. */
export const STEER_RETURN_ACTIONS: Readonly<Record<string, ReturnAction>> = {
  unsupported_path: 'stop_and_resend',
  assignment_run: 'stop_and_resend',
  has_images: 'stop_and_resend',
  cancel_intent: 'stop_and_resend',
  run_mismatch: 'stop_and_resend',
  ack_timeout: 'stop_and_resend',
  not_running: 'resend',
  run_ended: 'resend',
  card_pending: 'resend',
  cancelled: 'hold',
  withdrawn: 'keep',
};

export const returnAction = (reason: string): ReturnAction => STEER_RETURN_ACTIONS[reason] ?? 'stop_and_resend';

export interface SteerRequest {
  text: string;
  attachments?: AttachmentRef[];
  fileContexts?: unknown[];
  supplementOf?: string;
  signal?: AbortSignal;
  /** Appends and saves the user's steer message: once per steer, whatever the number of targets. */
  appendOnce(ref: ConvRef, save: (message: ChatMessage) => Promise<unknown>): void;
}

interface Ticket {
  steerId: string;
  newReplyId: string;
  timer: unknown;
  settled: boolean;
  resolve(outcome: SteerOutcome): void;
  request: SteerRequest;
}

export class SteerTarget {
  private readonly tickets = new Map<string, Ticket>();

  constructor(
    private readonly host: RunHost,
    private readonly run: ReplyRun,
    readonly agentId: string,
    /** Live runs split: the steer closes the reply and a new one continues. */
    readonly split: boolean,
  ) {}

  send(request: SteerRequest): Promise<SteerOutcome> {
    const { deps } = this.host;
    const steerId = deps.newId();
    const newReplyId = this.split ? deps.newId() : '';
    return new Promise<SteerOutcome>((resolve) => {
      const ticket: Ticket = { steerId, newReplyId, timer: null, settled: false, resolve, request };
      const written = deps.channel.steerChat({
        conv_id: this.run.convId,
        topic_id: this.run.ref.topicId,
        agent_id: this.agentId,
        steer_id: steerId,
        input: request.text,
        attachments: (request.attachments ?? []).map(sentAttachment),
        file_contexts: request.fileContexts ?? [],
        reply_message_id: newReplyId,
        expected_reply_message_id: this.run.replyId,
      });
      if (!written) return resolve({ kind: 'returned', reason: 'unsupported_path' });
      this.tickets.set(steerId, ticket);
      ticket.timer = deps.timers.setTimeout(() => this.settle(ticket, { kind: 'returned', reason: 'ack_timeout' }), STEER_ACK_MS);
      request.signal?.addEventListener('abort', () => {
        if (ticket.settled) return;
        deps.channel.cancelSteer(this.run.convId, steerId, this.run.ref.topicId);
      });
    });
  }

  handleEvent(event: ChatEvent): void {
    if (event.type !== 'chat.steer.accepted' && event.type !== 'chat.steer.applied' && event.type !== 'chat.steer.returned') return;
    const ticket = this.tickets.get(event.steerId);
    if (!ticket || ticket.settled) return;
    if (event.type === 'chat.steer.accepted') return this.stopTimer(ticket);
    if (event.type === 'chat.steer.returned') return this.settle(ticket, { kind: 'returned', reason: event.reason });
    this.applied(ticket);
  }

  /** The run ended: every open ticket returns with the reason. */
  settleAll(reason: string): void {
    for (const ticket of [...this.tickets.values()]) this.settle(ticket, { kind: 'returned', reason });
  }

  private applied(ticket: Ticket): void {
    const { request } = ticket;
    const ref = this.run.ref;
    if (this.split && !this.run.isFinished) {
      // the run's save chain keeps the order: the closed reply, then the steer message
      const closed = this.run.splitTo(ticket.newReplyId);
      void this.run.chainSave(() => this.host.save(ref, closed));
      request.appendOnce(ref, (message) => this.run.chainSave(() => this.host.save(ref, message)));
      this.run.continueAfterSplit();
    } else {
      request.appendOnce(ref, (message) => this.host.save(ref, message));
    }
    this.settle(ticket, { kind: 'applied' });
  }

  private stopTimer(ticket: Ticket): void {
    if (ticket.timer !== null) this.host.deps.timers.clearTimeout(ticket.timer);
    ticket.timer = null;
  }

  private settle(ticket: Ticket, outcome: SteerOutcome): void {
    if (ticket.settled) return;
    ticket.settled = true;
    this.stopTimer(ticket);
    this.tickets.delete(ticket.steerId);
    ticket.resolve(outcome);
  }
}

/** The overall result: the first settlement that is not `returned`, else `returned` with the last reason. */
export async function firstApplied(outcomes: Promise<SteerOutcome>[]): Promise<SteerOutcome> {
  return new Promise((resolve) => {
    let left = outcomes.length;
    let last: SteerOutcome = { kind: 'returned', reason: 'unsupported_path' };
    if (!left) return resolve(last);
    for (const outcome of outcomes) {
      void outcome.then((o) => {
        if (o.kind !== 'returned') return resolve(o);
        last = o;
        if (--left === 0) resolve(last);
      });
    }
  });
}
