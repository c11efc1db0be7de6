import { describe, expect, it, vi } from 'vitest';
import { createSendQueues, type QueuePorts } from './sendQueue';

function device(over: Partial<QueuePorts> = {}) {
  const stored = new Map<string, Record<string, unknown>>();
  const logs: string[] = [];
  let t = 1000;
  const ports: QueuePorts = {
    list: vi.fn(async () => [...stored].map(([id, r]) => ({ id, ...r }))),
    save: vi.fn(async (_topic, id, record) => void stored.set(id, record)),
    remove: vi.fn(async (_topic, id) => ({ deleted: stored.delete(id) })),
    log: (text) => void logs.push(text),
    now: () => t++,
    random: Math.random,
    ...over,
  };
  return { ports, stored, logs, queues: createSendQueues(ports) };
}

const topic = { topicId: 'T', sessionId: 'S' };

describe('send queue sync', () => {
  it('adds at the end, stores on the device and claims by delete', async () => {
    const { queues, stored } = device();
    const a = queues.add(topic, '一');
    queues.add(topic, '二');
    await vi.waitFor(() => expect(stored.size).toBe(2));
    expect(stored.get(a.id)).toEqual({ text: '一', payload: {}, held: false, sort_key: 1001 });
    expect((await queues.claimNext(topic))?.text).toBe('一');
    expect(stored.has(a.id)).toBe(false);
    expect(queues.items(topic).map((i) => i.text)).toEqual(['二']);
  });

  it('an item another window took is dropped, not sent', async () => {
    const { queues, stored } = device();
    const a = queues.add(topic, '一');
    await vi.waitFor(() => expect(stored.size).toBe(1));
    stored.delete(a.id);
    expect(await queues.claimNext(topic)).toBeUndefined();
    expect(queues.items(topic)).toEqual([]);
  });

  it('a failing claim holds the item', async () => {
    const { queues, logs } = device({ remove: async () => Promise.reject(new Error('x')) });
    queues.add(topic, '一');
    expect(await queues.claimNext(topic)).toBeUndefined();
    expect(queues.items(topic)[0].steer).toBe('held');
    expect(logs).toContain('[sendQueue] claim failed');
  });

  it('a pasted-image item is never PUT and is claimed without a delete', async () => {
    const { queues, ports } = device();
    queues.add(topic, '图', { images: ['data:image/png;base64,AA'] });
    expect(ports.save).not.toHaveBeenCalled();
    expect((await queues.claimNext(topic))?.localOnly).toBe(true);
    expect(ports.remove).not.toHaveBeenCalled();
  });

  it('a 404 list keeps the queue in page memory for good', async () => {
    const { queues, ports } = device({ list: async () => Promise.reject(Object.assign(new Error('nf'), { status: 404 })) });
    await queues.load(topic);
    queues.add(topic, '一');
    await queues.load(topic);
    expect(ports.save).not.toHaveBeenCalled();
    expect(queues.deviceOff).toBe(true);
    expect((await queues.claimNext(topic))?.text).toBe('一');
  });

  it('a failed save survives a reload and is written again', async () => {
    let fail = true;
    const d = device();
    const realSave = d.ports.save;
    d.ports.save = vi.fn(async (...args: Parameters<QueuePorts['save']>) => (fail ? Promise.reject(new Error('x')) : realSave(...args)));
    const a = d.queues.add(topic, '一');
    await vi.waitFor(() => expect(d.logs).toContain('[sendQueue] save failed'));
    fail = false;
    await d.queues.load(topic);
    expect(d.queues.items(topic).map((i) => i.id)).toEqual([a.id]);
    expect(d.stored.has(a.id)).toBe(true);
  });

  it('an item put back after a failed send is stored again at the front', async () => {
    const { queues, stored } = device();
    queues.add(topic, '一');
    queues.add(topic, '二');
    await vi.waitFor(() => expect(stored.size).toBe(2));
    const claimed = (await queues.claimNext(topic))!;
    queues.putBack(topic, claimed);
    await queues.load(topic);
    expect(queues.items(topic).map((i) => i.text)).toEqual(['一', '二']);
    expect(stored.get(claimed.id)).toMatchObject({ text: '一' });
  });

  it('one claim at a time per queue', async () => {
    let release!: () => void;
    const { queues } = device({ remove: () => new Promise((r) => (release = () => r({ deleted: true }))) });
    queues.add(topic, '一');
    queues.add(topic, '二');
    const first = queues.claimNext(topic);
    expect(await queues.claimNext(topic)).toBeUndefined();
    release();
    expect((await first)?.text).toBe('一');
  });

  it('queues of a topic-less session stay in page memory', async () => {
    const { queues, ports } = device();
    queues.add({ sessionId: 'S' }, '一');
    expect(ports.save).not.toHaveBeenCalled();
    expect(queues.items({ sessionId: 'S' })).toHaveLength(1);
  });
});
