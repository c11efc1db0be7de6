import { beforeEach, describe, expect, it, vi } from 'vitest';

const kv = new Map<string, unknown>();
const requests = { failures: new Set<number>(), made: 0 };

vi.mock('./recordStore', async () => ({
  IMAGE_LOGS: 'image_generation_logs',
  ...(await import('./recordStoreDouble')).recordStoreDouble(kv),
}));
vi.mock('../generation/images', () => ({
  generateImages: vi.fn(async () => {
    const n = requests.made++;
    if (requests.failures.has(n)) throw new Error('500 上游繁忙');
    return [{ id: `g${n}`, dataUrl: 'data:image/png;base64,AA' }];
  }),
  editImages: vi.fn(),
}));
vi.mock('../storage/media', () => ({
  storeMedia: vi.fn(async () => ({ url: '/api/files/f/raw', storageKey: `file:f${requests.made}`, bytes: 1, mimeType: 'image/png', width: 2, height: 1 })),
}));
vi.mock('../ai/models', async (original) => ({ ...(await original<object>()), isAiConfigReady: () => true }));

const { useAiConfigStore } = await import('../ai/configStore');
const store = await import('./imageWorkbenchStore');
const { notices } = await import('../../shell/state/toasts');

beforeEach(() => {
  kv.clear();
  requests.failures.clear();
  requests.made = 0;
  store.useImageWorkbench.setState({ prompt: '', references: [], slots: [], running: false, records: [], selected: [] });
  useAiConfigStore.getState().updateConfig('imageModel', 'ch::img');
});

describe('image workbench run', () => {
  it('refuses an empty prompt', async () => {
    expect(await store.startImageRun()).toEqual({ refused: '请输入生图提示词' });
  });

  it('four pictures with one failure make one record of 3 and 1; a retry of the slot adds a one-picture record', async () => {
    const success = vi.spyOn(notices, 'success');
    useAiConfigStore.getState().updateConfig('count', '4');
    requests.failures.add(2);
    store.useImageWorkbench.setState({ prompt: '城市夜景' });
    expect(await store.startImageRun()).toEqual({ ok: true, success: 3, failed: 1, error: undefined });
    const [record] = store.useImageWorkbench.getState().records;
    expect(record).toMatchObject({ successCount: 3, failCount: 1, imageCount: 4, status: '成功', title: '城市夜景' });
    const stored = kv.get(record.id) as { images: { dataUrl: string }[]; thumbnails: string[] };
    expect(stored.images.every((image) => image.dataUrl === '')).toBe(true);
    expect(stored.thumbnails).toEqual([]);
    expect(store.useImageWorkbench.getState().slots.map((slot) => slot.state)).toEqual(['done', 'done', 'failed', 'done']);

    await store.retrySlot(2);
    expect(store.useImageWorkbench.getState().slots[2].state).toBe('done');
    expect(success).toHaveBeenCalledWith('重试成功');
    expect(kv.size).toBe(2);
  });

  it('an agent run while one is going is refused; reopening writes the settings back', async () => {
    store.useImageWorkbench.setState({ prompt: 'x', running: true });
    expect(await store.startImageRun()).toEqual({ refused: '生图工作台已有任务正在运行' });
    store.useImageWorkbench.setState({ running: false });
    useAiConfigStore.getState().updateConfig('count', '2');
    await store.startImageRun();
    const [record] = store.useImageWorkbench.getState().records;
    useAiConfigStore.getState().updateConfig('imageModel', 'other');
    useAiConfigStore.getState().updateConfig('count', '9');
    store.reopenRecord(record);
    expect(useAiConfigStore.getState().config).toMatchObject({ imageModel: 'ch::img', count: '2' });
    expect(store.useImageWorkbench.getState().prompt).toBe('x');
  });
});
