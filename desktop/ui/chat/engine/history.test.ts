import { describe, expect, it } from 'vitest';
import { answerId, mergeHistory, openingList } from './history';
import type { PendingRecord } from './pendingStore';
import type { ChatMessage, InterruptState } from './types';

const at = (n: number) => `2026-01-01T00:00:${String(n).padStart(2, '0')}.000Z`;
const m = (id: string, n: number, over: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'assistant', content: id, createdAt: at(n), persistStatus: 'saved', ...over });
const asked = (id: string, n: number, state: InterruptState, over: Partial<ChatMessage> = {}) => m(id, n, { interrupt: { id: `q-${id}` }, interruptState: state, ...over });
const rec = (message: ChatMessage, over: Partial<PendingRecord> = {}): PendingRecord => ({ ...message, topicId: 'T', threadId: '', scope: 's', persistStatus: 'failed', ...over });
const merge = (device: ChatMessage[], local: ChatMessage[] = [], pending: PendingRecord[] = [], saving = new Set<string>()) => mergeHistory({ device, local, pending, saving });

describe('history merge', () => {
  it.each<[InterruptState, InterruptState | undefined, InterruptState]>([
    ['active', 'expired', 'active'],
    ['staged', 'active', 'active'],
    ['staged', 'staged', 'staged'],
    ['staged', 'expired', 'expired'],
    ['staged', undefined, 'staged'],
    ['expired', 'active', 'expired'],
  ])('device %s, local %s -> %s', (device, local, expected) => {
    const locals = local ? [asked('a', 1, local)] : [];
    expect(merge([asked('a', 1, device)], locals).messages[0].interruptState).toBe(expected);
  });

  it('expires questions that are not the latest message of their agent', () => {
    const out = merge([asked('a', 1, 'active'), asked('b', 2, 'active', { agentId: 'x' }), m('c', 3), asked('d', 4, 'active', { agentId: 'x' })]).messages;
    expect(out.map((x) => x.interruptState)).toEqual(['expired', 'expired', undefined, 'active']);
  });

  it('drops a question whose answer record is on the device', () => {
    const out = merge([asked('a', 1, 'active'), m(answerId('a', 'q-a'), 2, { role: 'user' })]).messages;
    expect(out[0].interrupt).toBeUndefined();
  });

  it('orders device, remaining pending, then local-only; marks stale saves failed', () => {
    const local = [m('dev', 1, { attachments: [{ id: 'f', kind: 'file', data_url: 'data:x', preview_text: 'txt' }] }), m('inflight', 5, { persistStatus: 'saving' }), m('placeholder', 9, { pending: true })];
    const pending = [rec(m('dev', 1)), rec(m('stale', 3), { persistStatus: 'saving' }), rec(m('inflight', 5), { persistStatus: 'saving' }), rec(m('old', 4), { persistError: '磁盘已满' })];
    const device = [m('dev', 1, { attachments: [{ id: 'f', kind: 'file' }] })];
    const { messages, stored } = merge(device, local, pending, new Set(['inflight']));
    expect(messages.map((x) => [x.id, x.persistStatus, x.persistError])).toEqual([
      ['dev', 'saved', undefined],
      ['stale', 'failed', '消息未保存，请重试'],
      ['inflight', 'saving', undefined],
      ['old', 'failed', '磁盘已满'],
      ['placeholder', 'saved', undefined],
    ]);
    expect(messages[0].attachments).toEqual([{ id: 'f', kind: 'file', data_url: 'data:x', preview_text: 'txt' }]);
    expect(stored).toEqual(['dev']);
    expect('topicId' in messages[1]).toBe(false);
  });

  it('restores file text from the pending record after a reload', () => {
    const pending = [rec(m('u', 1, { role: 'user', attachments: [{ id: 'f', kind: 'file', preview_text: 'from pending' }] }))];
    const device = [m('u', 1, { role: 'user', attachments: [{ id: 'f', kind: 'file' }] })];
    expect(merge(device, [], pending).messages[0].attachments![0].preview_text).toBe('from pending');
  });

  it('opens with the cached list merged with pending records in time order', () => {
    const list = openingList([m('b', 2), m('a', 1)], [rec(m('c', 0)), rec(m('b', 2, { content: 'stored' }))]);
    expect(list.map((x) => [x.id, x.content])).toEqual([['c', 'c'], ['a', 'a'], ['b', 'stored']]);
  });
});
