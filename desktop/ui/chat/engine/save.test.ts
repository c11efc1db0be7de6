import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../../shell/api/ApiError';
import { PENDING_KEY, PendingStore, type PendingRecord } from './pendingStore';
import { saveMessage, type SaveContext, type SaveTarget } from './save';
import { QUOTA_LOST, QUOTA_TRIMMED } from './texts';
import { FakeApi } from './testing/fakeApi';
import { MemoryStorage } from './testing/memoryStorage';
import type { ChatMessage } from './types';

const target: SaveTarget = { topicId: 'T', threadId: '', identity: 'u1:d1', scope: 'u1:d1:T:' };
const msg = (id: string, over: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'user', content: `text ${id}`, createdAt: `2026-01-01T00:00:0${id.length}.000Z`, ...over });

let api: FakeApi, storage: MemoryStorage, pending: PendingStore, identity: string, shown: [string, string, string?][], notices: [string, string][];

function context(over: Partial<SaveContext> = {}): SaveContext {
  return {
    api,
    pending,
    stillCurrent: (expected) => expected === identity,
    currentModel: () => 'global-model',
    isAnswered: () => false,
    showStatus: (id, status, error) => shown.push([id, status, error]),
    notify: (title, body) => notices.push([title, body]),
    ...over,
  };
}

const stored = () => JSON.parse(storage.getItem(PENDING_KEY) ?? '[]') as PendingRecord[];

beforeEach(() => {
  api = new FakeApi();
  storage = new MemoryStorage();
  pending = new PendingStore(storage);
  identity = 'u1:d1';
  shown = [];
  notices = [];
});

describe('saving', () => {
  it('posts, shows saved and leaves nothing pending', async () => {
    expect(await saveMessage(context(), target, msg('a', { role: 'assistant' }))).toBe(true);
    expect(api.records[0]).toMatchObject({ id: 'a', topic_id: 'T', model: 'global-model' });
    expect(shown).toEqual([['a', 'saving', undefined], ['a', 'saved', undefined]]);
    expect(storage.getItem(PENDING_KEY)).toBeNull();
  });

  it.each<[string, Record<string, unknown> | undefined, boolean, string | undefined]>([
    ['same topic, thread and role: PUT finishes it', { id: 'a', topic_id: 'T', thread_id: '', role: 'user', content: 'old' }, true, undefined],
    ['another topic: failed', { id: 'a', topic_id: 'OTHER', thread_id: '', role: 'user', content: 'old' }, false, '消息 id 已存在'],
    ['another role: failed', { id: 'a', topic_id: 'T', thread_id: '', role: 'assistant', content: 'old' }, false, '消息 id 已存在'],
  ])('409: %s', async (_name, existing, ok, error) => {
    if (existing) api.records.push(existing);
    expect(await saveMessage(context(), target, msg('a'))).toBe(ok);
    if (ok) {
      expect(api.calls.map((c) => c[0])).toEqual(['createMessage', 'getMessage', 'updateMessage']);
      expect(api.records[0]).toMatchObject({ content: [{ type: 'text', text: 'text a' }], meta: null, topic_id: 'T' });
      expect(notices).toEqual([]);
    } else {
      expect(stored()[0]).toMatchObject({ id: 'a', persistStatus: 'failed', persistError: error });
      expect(notices).toEqual([['消息未保存，请重试', error]]);
    }
  });

  it('a server failure keeps the record failed with the server text, quietly when asked', async () => {
    api.failNext('createMessage', new ApiError(500, '磁盘已满'));
    expect(await saveMessage(context(), target, msg('a'), { notice: false })).toBe(false);
    expect(shown.at(-1)).toEqual(['a', 'failed', '磁盘已满']);
    expect(stored()[0]).toMatchObject({ persistStatus: 'failed', persistError: '磁盘已满', scope: target.scope });
    expect(notices).toEqual([]);
  });

  it('an identity change while the POST is out keeps the message failed under its own scope', async () => {
    api.hold('createMessage');
    const saving = saveMessage(context(), target, msg('a'));
    await vi.waitFor(() => expect(api.count('createMessage')).toBe(1));
    identity = 'u2:d1';
    api.release('createMessage');
    expect(await saving).toBe(false);
    expect(stored()).toMatchObject([{ id: 'a', persistStatus: 'failed', scope: 'u1:d1:T:' }]);
    expect(shown).toEqual([['a', 'saving', undefined]]);
  });

  it('changed identity before saving and answered questions', async () => {
    identity = 'u2:d1';
    expect(await saveMessage(context(), target, msg('a'))).toBe(false);
    expect(api.calls).toEqual([]);
    identity = 'u1:d1';
    expect(await saveMessage(context({ isAnswered: () => true }), target, msg('a', { role: 'assistant' }))).toBe(true);
    expect(api.calls).toEqual([]);
    expect(storage.getItem(PENDING_KEY)).toBeNull();
  });
});

describe('pending store', () => {
  const record = (id: string, over: Partial<PendingRecord> = {}): PendingRecord => ({ ...msg(id), topicId: 'T', threadId: '', scope: 's', persistStatus: 'failed', ...over });

  it('never keeps a data URL, keeps data-URL images and file text', async () => {
    await pending.upsert(
      record('a', {
        images: ['data:image/png;base64,AAAA'],
        attachments: [
          { id: 'f', kind: 'file', name: 'a.txt', data_url: 'data:text/plain;base64,QQ==', preview_text: 'x'.repeat(30005) },
          { id: 'i', kind: 'image', name: 'b.png', data_url: 'data:image/png;base64,AAAA', preview_text: 'no' },
        ],
      }),
    );
    const [saved] = stored();
    expect(saved.images).toEqual(['data:image/png;base64,AAAA']);
    expect(saved.attachments).toEqual([{ id: 'f', kind: 'file', name: 'a.txt', preview_text: 'x'.repeat(30000) }, { id: 'i', kind: 'image', name: 'b.png' }]);
  });

  it("re-reads before each write so another window's record survives", async () => {
    await pending.upsert(record('a'));
    const other = new PendingStore(storage);
    await other.upsert(record('b'));
    await pending.remove('a');
    expect(stored().map((r) => r.id)).toEqual(['b']);
  });

  it('ignores unusable records and unreadable text', () => {
    storage.setItem(PENDING_KEY, JSON.stringify([{ id: 'a' }, { topicId: 'T' }, record('ok'), 5]));
    expect(pending.read().map((r) => r.id)).toEqual(['ok']);
    storage.setItem(PENDING_KEY, '{oops');
    expect(pending.read()).toEqual([]);
  });

  it.each([
    ['4 records: the newest 2 are written', 4, [QUOTA_TRIMMED], ['cccc', 'dddd']],
    ['1 record: lost', 1, [QUOTA_LOST], []],
  ])('quota, %s', async (_name, count, warnings, ids) => {
    const warned: string[] = [];
    const store = new PendingStore(storage, (t) => warned.push(t));
    const records = ['bbbb', 'dddd', 'aaaa', 'cccc'].slice(0, count).map((id, i) => record(id, { createdAt: `2026-01-0${'2413'[i]}T00:00:00.000Z` }));
    storage.setItem(PENDING_KEY, JSON.stringify(records.slice(0, -1)));
    storage.limit = count === 1 ? 0 : JSON.stringify(records.slice(0, 2)).length;
    await store.upsert(records.at(-1)!);
    expect(warned).toEqual(warnings);
    expect(stored().map((r) => r.id)).toEqual(ids);
  });
});
