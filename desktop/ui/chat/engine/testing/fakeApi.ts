// The device's message routes in memory, with failures that tests queue per operation.
import { ApiError } from '../../../shell/api/ApiError';

type Record_ = Record<string, unknown>;
export type ApiOp = 'listMessages' | 'getMessage' | 'createMessage' | 'updateMessage' | 'deleteMessage' | 'runTool' | 'me';

export class FakeApi {
  records: Record_[] = [];
  calls: [ApiOp, ...unknown[]][] = [];
  private failures = new Map<ApiOp, unknown[]>();
  /** Resolvers of calls held back by `hold`. */
  private held = new Map<ApiOp, (() => void)[]>();
  private holding = new Set<ApiOp>();

  failNext(op: ApiOp, error: unknown): void {
    this.failures.set(op, [...(this.failures.get(op) ?? []), error]);
  }

  hold(op: ApiOp): void {
    this.holding.add(op);
  }

  release(op: ApiOp): void {
    this.holding.delete(op);
    for (const resolve of this.held.get(op) ?? []) resolve();
    this.held.delete(op);
  }

  private async enter(op: ApiOp, ...args: unknown[]): Promise<void> {
    this.calls.push([op, ...args]);
    if (this.holding.has(op)) await new Promise<void>((resolve) => this.held.set(op, [...(this.held.get(op) ?? []), resolve]));
    const queued = this.failures.get(op);
    if (queued?.length) throw queued.shift();
  }

  listMessages = async (topicId?: string, threadId?: string) => {
    await this.enter('listMessages', topicId, threadId);
    return this.records.filter((r) => r.topic_id === topicId && (r.thread_id ?? '') === (threadId ?? ''));
  };
  getMessage = async (id: string) => {
    await this.enter('getMessage', id);
    const found = this.records.find((r) => r.id === id);
    if (!found) throw new ApiError(404, '消息不存在');
    return found;
  };
  createMessage = async (record: Record_) => {
    await this.enter('createMessage', record);
    if (this.records.some((r) => r.id === record.id)) throw new ApiError(409, '消息 id 已存在');
    this.records.push(record);
    return record;
  };
  updateMessage = async (id: string, record: Record_) => {
    await this.enter('updateMessage', id, record);
    const found = this.records.find((r) => r.id === id);
    if (!found) throw new ApiError(404, '消息不存在');
    Object.assign(found, record);
    return found;
  };
  deleteMessage = async (id: string) => {
    await this.enter('deleteMessage', id);
    this.records = this.records.filter((r) => r.id !== id);
    return { ok: true };
  };
  runTool = async (tool: string, args: unknown) => {
    await this.enter('runTool', tool, args);
    return { result: 'ok' };
  };
  me = async () => {
    await this.enter('me');
    return { user: { id: 1 } };
  };

  count(op: ApiOp): number {
    return this.calls.filter((c) => c[0] === op).length;
  }
}
