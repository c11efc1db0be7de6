import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { useSessionStore } from '../../shell/session/sessionStore';
import { defaultConfig, defaultWebdav } from './defaults';
import { loadRecord } from './loadRecord';
import { accountKey, canvasStateStorage } from './persistStorage';
import type { AiConfig, WebdavConfig } from './types';

export const AI_CONFIG_KEY = 'infinite-canvas:ai_config_store';

export interface AiConfigState {
  config: AiConfig;
  webdav: WebdavConfig;
  isConfigOpen: boolean;
  configTab: string;
  shouldPromptContinue: boolean;
  updateConfig: <K extends keyof AiConfig>(field: K, value: AiConfig[K]) => void;
  replaceConfig: (config: AiConfig) => void;
  updateWebdavConfig: <K extends keyof WebdavConfig>(field: K, value: WebdavConfig[K]) => void;
  openConfigDialog: (promptContinue?: boolean, tab?: string) => void;
  setConfigDialogOpen: (open: boolean) => void;
  clearPromptContinue: () => void;
}

const currentUserId = (): string | null => {
  const id = useSessionStore.getState().user?.id;
  return id === undefined || id === null || id === '' ? null : String(id);
};

export const useAiConfigStore = create<AiConfigState>()(
  persist(
    (set) => ({
      config: defaultConfig(),
      webdav: defaultWebdav(),
      isConfigOpen: false,
      configTab: 'preferences',
      shouldPromptContinue: false,
      updateConfig: (field, value) => set((state) => ({ config: { ...state.config, [field]: value } })),
      replaceConfig: (config) => set({ config }),
      updateWebdavConfig: (field, value) => set((state) => ({ webdav: { ...state.webdav, [field]: value } })),
      openConfigDialog: (promptContinue = false, tab = 'preferences') =>
        set({ isConfigOpen: true, shouldPromptContinue: promptContinue, configTab: tab }),
      setConfigDialogOpen: (open) => set({ isConfigOpen: open }),
      clearPromptContinue: () => set({ shouldPromptContinue: false }),
    }),
    {
      name: accountKey(AI_CONFIG_KEY, currentUserId()),
      version: 0,
      storage: createJSONStorage(canvasStateStorage),
      partialize: (state) => ({ config: state.config, webdav: state.webdav }),
      // the stored record over the defaults only: another account's channels and keys never carry over
      merge: (persisted, current) => ({ ...current, ...loadRecord(persisted) }),
    },
  ),
);

/** Readers always see local channel mode, whatever a stored or imported record said. */
export const readAiConfig = (state: Pick<AiConfigState, 'config'> = useAiConfigStore.getState()): AiConfig =>
  state.config.channelMode === 'local' ? state.config : { ...state.config, channelMode: 'local' };

export const useAiConfig = (): AiConfig => useAiConfigStore((state) => readAiConfig(state));

/** Points the store at another account's record and loads it. */
export async function repointAiConfigStore(userId: string | null): Promise<void> {
  useAiConfigStore.persist.setOptions({ name: accountKey(AI_CONFIG_KEY, userId) });
  await useAiConfigStore.persist.rehydrate();
}
