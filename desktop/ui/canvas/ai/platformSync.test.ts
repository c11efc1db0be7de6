import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AI_CONFIG_KEY, readAiConfig, useAiConfigStore } from './configStore';
import { defaultConfig } from './defaults';
import { loadConfig } from './loadRecord';
import { resyncPlatformModelsForAccount, syncPlatformModels, usePlatformSourceForTests } from './platformSync';

const GEN_MODELS = {
  image: [{ id: 'img-a', label: '图 A', mode: 'x', limits: { max_n: 4 } }],
  video: [{ id: 'vid-a', label: '视频 A' }],
  audio: [],
};
const CHAT = { models: ['chat-a'], labels: { 'chat-a': '对话 A' } };

const imported = () =>
  loadConfig({ channels: [{ id: 'mine', name: '我的', baseUrl: 'http://127.0.0.1:9', apiKey: 'sk-mine', models: ['m'] }] });

beforeEach(() => {
  localStorage.clear();
  vi.spyOn(console, 'info').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  usePlatformSourceForTests(null);
  vi.restoreAllMocks();
});

describe('platform model sync', () => {
  it('replaces the channels with the platform channel and its first models', async () => {
    useAiConfigStore.getState().replaceConfig(imported());
    usePlatformSourceForTests({ genModels: async () => GEN_MODELS, chatModels: async () => CHAT });
    await syncPlatformModels();
    const config = readAiConfig();
    expect(config.channels.map((c) => [c.id, c.name, c.apiKey])).toEqual([['quillmar-platform', 'Quillmar 平台', '']]);
    expect(config.channels[0].models).toEqual([
      { name: 'img-a', capability: 'image', label: '图 A', limits: { max_n: 4 } },
      { name: 'vid-a', capability: 'video', label: '视频 A' },
      { name: 'chat-a', capability: 'text', label: '对话 A' },
    ]);
    expect([config.imageModel, config.videoModel, config.textModel, config.model]).toEqual([
      'quillmar-platform::img-a',
      'quillmar-platform::vid-a',
      'quillmar-platform::chat-a',
      'quillmar-platform::img-a',
    ]);
    expect(config.audioModel).toBe(imported().audioModel);
    const logged = vi.mocked(console.info).mock.calls.flat().join(' ');
    expect(logged).toContain('[平台模型同步] ✅ 已同步:图');
    expect(logged).not.toContain('sk-mine');
  });

  it('keeps an imported configuration when the platform has no models, and tries again later', async () => {
    useAiConfigStore.getState().replaceConfig(imported());
    const genModels = vi.fn(async () => ({ image: [], video: [], audio: [] }));
    usePlatformSourceForTests({ genModels, chatModels: async () => Promise.reject(new Error('down')) });
    await syncPlatformModels();
    expect(readAiConfig().channels[0].id).toBe('mine');
    await syncPlatformModels();
    expect(genModels).toHaveBeenCalledTimes(2);
  });

  it('drops an answer that arrives after an account switch', async () => {
    let answer!: (value: Record<string, unknown>) => void;
    usePlatformSourceForTests({ genModels: () => new Promise((resolve) => (answer = resolve)), chatModels: async () => CHAT });
    const running = syncPlatformModels();
    await resyncPlatformModelsForAccount(null);
    answer(GEN_MODELS);
    await running;
    expect(readAiConfig().channels[0].id).toBe('default');
  });
});

describe('account switch', () => {
  it('loads the new account over the defaults and writes nothing of the old one under its key', async () => {
    usePlatformSourceForTests({ genModels: async () => ({}), chatModels: async () => ({ models: [], labels: {} }) });
    await resyncPlatformModelsForAccount('1');
    useAiConfigStore.getState().replaceConfig(imported());
    expect(localStorage.getItem(`${AI_CONFIG_KEY}::u1`)).toContain('sk-mine');
    await resyncPlatformModelsForAccount('2');
    expect(readAiConfig()).toEqual(defaultConfig());
    expect(localStorage.getItem(`${AI_CONFIG_KEY}::u2`) ?? '').not.toContain('sk-mine');
    await resyncPlatformModelsForAccount('1');
    expect(readAiConfig().channels[0].apiKey).toBe('sk-mine');
  });
});
