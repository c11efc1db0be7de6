import { api } from '../../shell/api';
import { repointAiConfigStore, useAiConfigStore } from './configStore';
import { applyPlatformModels, platformEntries, type ChatModels } from './platformModels';

const RETRY_DELAYS_MS = [1500, 5000];
const LOG = '[平台模型同步]';

export interface PlatformSource {
  genModels(): Promise<Record<string, unknown>>;
  chatModels(): Promise<ChatModels>;
}

const deviceSource: PlatformSource = {
  genModels: async () => (await api.getGenModels()).lists,
  chatModels: () => api.listModelDetails(),
};

let source = deviceSource;
let synced = false;
let inFlight = false;
let generation = 0;

export function usePlatformSourceForTests(replacement: PlatformSource | null): void {
  source = replacement ?? deviceSource;
  synced = false;
  inFlight = false;
  generation += 1;
}

export async function syncPlatformModels(): Promise<void> {
  if (synced || inFlight) return;
  const started = generation;
  inFlight = true;
  console.info(`${LOG} 开始拉取 gen-models / models …`);
  try {
    const [genModels, chat] = await Promise.all([
      source.genModels(),
      source.chatModels().catch((error: unknown) => {
        console.warn(`${LOG} 拉取 chat 模型失败:`, error);
        return { models: [], labels: {} };
      }),
    ]);
    if (generation !== started) return;
    const entries = platformEntries(genModels ?? {}, chat);
    if (!entries.length) {
      console.warn(
        `${LOG} 平台未返回任何模型(image/video/audio/chat 均空),保留原配置;检查该账号在网关是否有可用模型 + 模型定价`,
      );
      return;
    }
    const store = useAiConfigStore.getState();
    const config = applyPlatformModels(store.config, entries);
    store.replaceConfig(config);
    synced = true;
    // model ids only: the record itself holds keys
    console.info(
      `${LOG} ✅ 已同步:图 ${config.imageModel} 视频 ${config.videoModel} 音频 ${config.audioModel} 文本 ${config.textModel}`,
    );
  } catch (error) {
    console.warn(`${LOG} ❌ 失败(桥/网络):`, error);
  } finally {
    if (generation === started) inFlight = false;
  }
}

/** Syncs now, after the stored record loads, and at the retry delays; gives the clean-up. */
export function installPlatformModelSync(): () => void {
  const persist = useAiConfigStore.persist;
  console.info(`${LOG} 安装触发器(hasHydrated=${persist.hasHydrated()})`);
  void syncPlatformModels();
  const stopListening = persist.onFinishHydration(() => void syncPlatformModels());
  const timers = RETRY_DELAYS_MS.map((delay) => setTimeout(() => void syncPlatformModels(), delay));
  return () => {
    stopListening();
    timers.forEach(clearTimeout);
  };
}

export async function resyncPlatformModelsForAccount(userId: string | null): Promise<void> {
  generation += 1;
  const started = generation;
  synced = false;
  inFlight = false;
  await repointAiConfigStore(userId);
  if (!userId || generation !== started) return;
  await syncPlatformModels();
  for (const delay of RETRY_DELAYS_MS) {
    setTimeout(() => {
      if (generation === started && !synced) void syncPlatformModels();
    }, delay);
  }
}
