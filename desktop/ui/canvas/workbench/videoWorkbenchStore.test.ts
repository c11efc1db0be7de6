import { beforeEach, describe, expect, it, vi } from 'vitest';

const kv = new Map<string, unknown>();
const provider = { polls: [] as unknown[], created: 0 };
const lengths = new Map<string, number>();

vi.mock('./recordStore', async () => ({
  VIDEO_LOGS: 'video_generation_logs',
  ...(await import('./recordStoreDouble')).recordStoreDouble(kv),
}));
vi.mock('../generation/video/videoTasks', async (original) => ({
  ...(await original<object>()),
  createVideoTask: vi.fn(async () => ({ id: `task-${++provider.created}`, provider: 'openai', model: 'ch::sora' })),
  queryVideoTask: vi.fn(async () => provider.polls.shift() ?? { state: 'pending' }),
}));
vi.mock('../generation/storeResults', () => ({
  storeVideoResult: vi.fn(async () => ({ url: '/api/files/out/raw', storageKey: 'file:out', bytes: 9, mimeType: 'video/mp4', width: 1280, height: 720, durationMs: 4000 })),
}));
vi.mock('../generation/wait', () => ({ wait: async () => undefined }));
vi.mock('../storage/media', () => ({
  storeMedia: vi.fn(async (blob: Blob) => ({ url: '/api/files/r/raw', storageKey: `file:${(blob as File).name}`, bytes: blob.size, mimeType: blob.type })),
  measureMedia: vi.fn(async (blob: Blob) => ({ durationMs: lengths.get((blob as File).name) })),
}));
vi.mock('../ai/models', async (original) => ({ ...(await original<object>()), isAiConfigReady: () => true }));

const { useAiConfigStore } = await import('../ai/configStore');
const store = await import('./videoWorkbenchStore');
const { notices } = await import('../../shell/state/toasts');

const done = { state: 'completed', result: { url: 'https://x/v.mp4', mimeType: 'video/mp4' } };

beforeEach(() => {
  kv.clear();
  lengths.clear();
  provider.polls = [];
  store.useVideoWorkbench.setState({ prompt: '', images: [], videos: [], audio: [], running: false, shown: null, records: [], selected: [] });
  useAiConfigStore.getState().updateConfig('videoModel', 'ch::sora');
  useAiConfigStore.getState().updateConfig('videoSeconds', '8');
});

describe('video workbench run', () => {
  it('stores the record 生成中 at once, then 成功 with the stored video', async () => {
    const success = vi.spyOn(notices, 'success');
    provider.polls = [{ state: 'pending' }, done];
    store.useVideoWorkbench.setState({ prompt: '海浪拍岸' });
    const seen: string[] = [];
    const unsubscribe = store.useVideoWorkbench.subscribe((state) => state.records[0] && seen.push(state.records[0].status));
    expect(await store.startVideoRun()).toEqual({ ok: true, success: 1, failed: 0 });
    unsubscribe();
    expect(seen[0]).toBe('生成中');
    const [record] = store.useVideoWorkbench.getState().records;
    expect(record).toMatchObject({ status: '成功', seconds: '8', video: { storageKey: 'file:out' }, task: undefined });
    expect(kv.get(record.id)).toMatchObject({ status: '成功', video: { url: '', storageKey: 'file:out' } });
    expect(store.useVideoWorkbench.getState()).toMatchObject({ shown: record.id, running: false });
    expect(success).toHaveBeenCalledWith('视频已生成');
  });

  it('refuses an empty prompt, a run while one goes on, and a reference video that breaks the rules', async () => {
    expect(await store.startVideoRun()).toEqual({ refused: '请输入视频提示词' });
    store.useVideoWorkbench.setState({ prompt: 'x', running: true });
    expect(await store.startVideoRun()).toEqual({ refused: '视频工作台已有任务正在运行' });
    store.useVideoWorkbench.setState({ running: false, videos: [{ id: 'v', name: 'a.mp4', type: 'video/mp4', url: '', durationMs: 30000 }] });
    expect(await store.startVideoRun()).toMatchObject({ refused: expect.stringMatching(/^视频1 时长需要在 2-15 秒之间。参考视频需为 mp4\/mov/) });
    expect(kv.size).toBe(0);
  });

  it('a record left 生成中 by a reload resumes when the page opens and completes', async () => {
    kv.set('r1', { id: 'r1', createdAt: Date.now() - 5000, prompt: '旧任务', status: '生成中', task: { id: 't9', provider: 'openai', model: 'ch::sora' }, config: { videoModel: 'ch::sora' } });
    kv.set('r2', { id: 'r2', createdAt: 1, prompt: '早就好了', status: '成功', video: { id: 'o', url: '', storageKey: 'file:o' } });
    provider.polls = [done];
    await store.loadVideoRecords();
    await vi.waitFor(() => expect(kv.get('r1')).toMatchObject({ status: '成功' }));
    expect(store.useVideoWorkbench.getState().records.map((r) => [r.id, r.status])).toEqual([
      ['r1', '成功'],
      ['r2', '成功'],
    ]);
  });

  it('a record deleted while its task runs is not written back when the task ends', async () => {
    kv.set('r1', { id: 'r1', createdAt: 1, prompt: '删掉我', status: '生成中', task: { id: 't1', provider: 'openai', model: 'ch::sora' } });
    const success = vi.spyOn(notices, 'success');
    success.mockClear();
    let finish: (state: unknown) => void = () => undefined;
    provider.polls = [new Promise((resolve) => (finish = resolve))];
    await store.loadVideoRecords();
    await store.deleteVideoRecords(['r1']);
    finish(done);
    await vi.waitFor(() => expect(success).toHaveBeenCalledWith('视频已生成'));
    expect(kv.has('r1')).toBe(false);
    expect(store.useVideoWorkbench.getState().records).toEqual([]);
  });

  it('reopening writes the record settings back and brings the prompt and references', async () => {
    provider.polls = [done];
    store.useVideoWorkbench.setState({ prompt: '第一次', images: [{ id: 'i', name: 'a.png', type: 'image/png', dataUrl: 'data:a', storageKey: 'file:a' }] });
    await store.startVideoRun();
    const [record] = store.useVideoWorkbench.getState().records;
    useAiConfigStore.getState().updateConfig('videoSeconds', '3');
    store.clearVideoWorkbench();
    store.reopenVideoRecord(record);
    expect(useAiConfigStore.getState().config.videoSeconds).toBe('8');
    expect(store.useVideoWorkbench.getState()).toMatchObject({ prompt: '第一次', shown: record.id, images: [{ storageKey: 'file:a' }] });
  });
});

describe('video workbench references', () => {
  const audio = (name: string, ms: number) => {
    lengths.set(name, ms);
    return new File(['x'], name, { type: 'audio/mpeg' });
  };

  it('four 5 s audio files keep three with the length message; a 1.5 s one is dropped', async () => {
    const info = vi.spyOn(notices, 'info');
    await store.addVideoReferenceFiles([1, 2, 3, 4].map((i) => audio(`${i}.mp3`, 5000)));
    expect(store.useVideoWorkbench.getState().audio.map((clip) => clip.name)).toEqual(['1.mp3', '2.mp3', '3.mp3']);
    expect(info).toHaveBeenLastCalledWith('已忽略不符合时长要求的参考音频：单个 2-15 秒，总时长不超过 15 秒');
    store.useVideoWorkbench.setState({ audio: [] });
    await store.addVideoReferenceFiles([audio('short.wav', 1500)]);
    expect(store.useVideoWorkbench.getState().audio).toEqual([]);
  });

  it('sorts files into their groups, keeps each file for the request and says what it left out', async () => {
    const info = vi.spyOn(notices, 'info');
    const clip = new File(['v'], 'a.mp4', { type: 'video/mp4' });
    await store.addVideoReferenceFiles([clip, new File(['t'], 'a.txt', { type: 'text/plain' }), new File(['p'], 'p.png', { type: 'image/png' })]);
    const state = store.useVideoWorkbench.getState();
    expect(state.videos).toMatchObject([{ name: 'a.mp4', storageKey: 'file:a.mp4', blob: clip }]);
    expect(state.images).toMatchObject([{ name: 'p.png', storageKey: 'file:p.png' }]);
    expect(info).toHaveBeenCalledWith('已忽略不支持的参考资产，请使用图片、mp4/mov 视频或 mp3/wav 音频');
  });
});
