// A live channel in memory: records what the engine writes, pushes events, flips the connection.
import type { ChatInput, ResumeInput, SteerInput } from '../../../shell/live/frames';
import type { ChatChannel } from '../deps';

type Frame = Record<string, unknown>;
type Sent = { kind: 'chat'; input: ChatInput } | { kind: 'resume'; input: ResumeInput } | { kind: 'attach'; topicId: string } | { kind: 'steer'; input: SteerInput } | { kind: 'steer.cancel'; convId: string; steerId: string } | { kind: 'cancel'; convId: string } | { kind: 'cancelTopic'; topicId: string };

export class FakeChannel implements ChatChannel {
  sent: Sent[] = [];
  connected = true;
  /** What the next sends resolve with; a function may wait or throw. */
  sendResult: () => Promise<boolean> = async () => this.connected;
  steerWritable = true;
  private chat = new Set<(f: Frame) => void>();
  private events = new Set<(f: Frame) => void>();
  private status = new Set<(c: boolean) => void>();

  onChat(l: (f: Frame) => void) {
    this.chat.add(l);
    return () => void this.chat.delete(l);
  }
  onEvent(l: (f: Frame) => void) {
    this.events.add(l);
    return () => void this.events.delete(l);
  }
  onStatus(l: (c: boolean) => void) {
    this.status.add(l);
    l(this.connected);
    return () => void this.status.delete(l);
  }
  isConnected() {
    return this.connected;
  }
  sendChat(input: ChatInput) {
    this.sent.push({ kind: 'chat', input });
    return this.sendResult();
  }
  resumeChat(input: ResumeInput) {
    this.sent.push({ kind: 'resume', input });
    return this.sendResult();
  }
  async attachChat(topicId: string) {
    this.sent.push({ kind: 'attach', topicId });
    return this.connected;
  }
  steerChat(input: SteerInput) {
    this.sent.push({ kind: 'steer', input });
    return this.connected && this.steerWritable;
  }
  cancelSteer(convId: string, steerId: string) {
    this.sent.push({ kind: 'steer.cancel', convId, steerId });
    return this.connected;
  }
  cancelChat(convId: string) {
    this.sent.push({ kind: 'cancel', convId });
    return this.connected;
  }
  cancelTopic(topicId: string) {
    this.sent.push({ kind: 'cancelTopic', topicId });
    return this.connected;
  }

  /** Delivers one frame object to every listener of its kind, as the real channel does. */
  push(frame: Frame): void {
    const listeners = typeof frame.conv_id === 'string' ? this.chat : this.events;
    for (const l of [...listeners]) l(frame);
  }

  setConnected(connected: boolean): void {
    if (this.connected === connected) return;
    this.connected = connected;
    for (const l of [...this.status]) l(connected);
  }

  of<K extends Sent['kind']>(kind: K): Extract<Sent, { kind: K }>[] {
    return this.sent.filter((s): s is Extract<Sent, { kind: K }> => s.kind === kind);
  }
}
