import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shell/api/ApiError';
import { harness, type Harness } from './testing/harness';
import { PENDING_KEY } from './pendingStore';
import { toRecord } from './record';
import type { ChatMessage } from './types';

let h: Harness;
beforeEach(() => {
  h = harness();
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const msg = (id: string, n: number, over: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'user', content: id, createdAt: `2026-01-01T00:00:0${n}.000Z`, ...over });
const ids = (c: ReturnType<Harness['engine']>) => c.view.getState().messages.map((m) => m.id);

describe('opening a conversation', () => {
  it('drops a load when the topic changes meanwhile', async () => {
    h.api.records.push(toRecord(msg('t1', 1), 'T', ''), toRecord(msg('o1', 1), 'O', ''));
    h.api.hold('listMessages');
    const c = h.engine();
    c.setInputs({ topicId: 'O' });
    h.api.release('listMessages');
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    expect(ids(c)).toEqual(['o1']);
  });

  it('a failed first load sets historyFailed and keeps the list; reload repeats it', async () => {
    h.storage.setItem(PENDING_KEY, JSON.stringify([{ ...msg('p', 1), topicId: 'T', threadId: '', scope: 'u1:d1:T:', persistStatus: 'failed' }]));
    h.api.failNext('listMessages', new ApiError(502, '网关错误'));
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyFailed).toBe(true));
    expect(ids(c)).toEqual(['p']);
    h.api.records.push(toRecord(msg('d', 2), 'T', ''));
    await c.reloadHistory();
    expect(c.view.getState().historyFailed).toBe(false);
    expect(ids(c)).toEqual(['d', 'p']);
  });

  it.each([
    [9, ['cached']],
    [11, []],
  ])('reopening after %i minutes shows the cached list at once: %j', async (minutes, shown) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    c.engine.write(c.engine.ref!, msg('cached', 1, { persistStatus: 'saved' }));
    c.setInputs({ topicId: 'O' });
    vi.setSystemTime(Date.now() + minutes * 60_000);
    h.api.hold('listMessages');
    c.setInputs({ topicId: 'T' });
    expect(ids(c)).toEqual(shown);
    h.api.release('listMessages');
  });

  it('an account switch hides the old scope and keeps its pending records', async () => {
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    h.api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    await c.send('hi');
    h.who.userId = 'u2';
    c.setInputs({ topicId: 'T' });
    expect(ids(c)).toEqual([]);
    expect(JSON.parse(h.storage.getItem(PENDING_KEY)!)).toMatchObject([{ content: 'hi', scope: 'u1:d1:T:' }]);
  });
});

describe('removing and retrying', () => {
  it('retry saves the failed message with its stored file text and reloads', async () => {
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    h.api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    await c.send('看附件', { attachments: [{ id: 'a', kind: 'file', name: 'x.txt', file_id: 'f', preview_text: '正文', data_url: 'data:,x' }] });
    const id = ids(c)[0];
    expect(await c.retryPersistMessage(id)).toBe(true);
    expect(h.api.records[0]).toMatchObject({ id, meta: { attachments: [{ id: 'a', kind: 'file', name: 'x.txt', file_id: 'f', preview_text: '正文' }] } });
    expect(h.storage.getItem(PENDING_KEY)).toBeNull();
    expect(c.view.getState().messages[0]).toMatchObject({ persistStatus: 'saved' });
  });

  it('remove drops the message everywhere, ignoring a failed delete', async () => {
    h.api.records.push(toRecord(msg('d', 1), 'T', ''));
    const c = h.engine();
    await vi.waitFor(() => expect(ids(c)).toEqual(['d']));
    h.api.failNext('deleteMessage', new ApiError(500, 'x'));
    await c.removeMessage('d');
    expect(ids(c)).toEqual([]);
  });
});

describe('a run that outlives the screen', () => {
  const KEY = 'u1:d1:T:';
  const contents = (c: ReturnType<Harness['engine']>) => c.view.getState().messages.map((m) => m.content);

  it('a group turn left mid-run keeps writing into the mirror; the screen shown again follows it, then reloads once at the end', async () => {
    const { addMemberRuns, endMirrorWhenIdle, patchRunSlot, startMirror } = await import('./stores');
    const first = h.engine();
    await vi.waitFor(() => expect(first.view.getState().historyLoading).toBe(false));
    const ref = first.engine.ref!;
    startMirror(KEY, first.engine.listed());
    patchRunSlot(KEY, { running: true });
    addMemberRuns(KEY, 1);
    const reply = msg('r', 2, { role: 'assistant', content: '', pending: true });
    first.engine.write(ref, reply);
    first.dispose();
    first.engine.write(ref, { ...reply, content: '一半' });
    h.api.hold('listMessages');
    const again = h.engine();
    expect(contents(again)).toEqual(['一半']);
    expect(again.view.getState().isRunning).toBe(true);
    first.engine.write(ref, { ...reply, content: '一半又一半' });
    expect(contents(again)).toEqual(['一半又一半']);
    h.api.release('listMessages');
    await vi.waitFor(() => expect(again.view.getState().historyLoading).toBe(false));
    expect(contents(again)).toEqual(['一半又一半']);
    h.api.records.push(toRecord({ ...reply, content: '完整', pending: false }, 'T', ''));
    addMemberRuns(KEY, -1);
    patchRunSlot(KEY, { running: undefined });
    endMirrorWhenIdle(KEY);
    await vi.waitFor(() => expect(contents(again)).toEqual(['完整']));
    expect(again.view.getState().isRunning).toBe(false);
  });

  it('switching topics and back shows what the run wrote meanwhile', async () => {
    const { startMirror } = await import('./stores');
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    const ref = c.engine.ref!;
    startMirror(KEY, c.engine.listed());
    const reply = msg('r', 2, { role: 'assistant', content: '开头', pending: true });
    c.engine.write(ref, reply);
    c.setInputs({ topicId: 'O' });
    c.engine.write(ref, { ...reply, content: '开头和后来' });
    expect(ids(c)).toEqual([]);
    h.api.hold('listMessages');
    c.setInputs({ topicId: 'T' });
    expect(contents(c)).toEqual(['开头和后来']);
    h.api.release('listMessages');
  });

  it('the mirror stays while member runs remain', async () => {
    const { addMemberRuns, endMirrorWhenIdle, sharedChat, startMirror } = await import('./stores');
    startMirror(KEY, []);
    addMemberRuns(KEY, 1);
    endMirrorWhenIdle(KEY);
    expect(sharedChat.getState().runs[KEY]?.runtimeMessages).toEqual([]);
    addMemberRuns(KEY, -1);
    endMirrorWhenIdle(KEY);
    expect(sharedChat.getState().runs[KEY]).toBeUndefined();
  });

  it('reloads the history once when a live reply present at opening ends', async () => {
    const { setLiveReply } = await import('./stores');
    setLiveReply('u1:d1:T:', msg('live', 2, { role: 'assistant', pending: true }));
    const c = h.engine();
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    expect(c.view.getState().isRunning).toBe(true);
    h.api.records.push(toRecord(msg('live', 2, { role: 'assistant', content: 'done' }), 'T', ''));
    setLiveReply('u1:d1:T:', undefined);
    await vi.waitFor(() => expect(c.view.getState().messages.map((m) => m.content)).toEqual(['done']));
    expect(h.api.count('listMessages')).toBe(2);
  });
});
