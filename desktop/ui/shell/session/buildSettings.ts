// Values fixed when the interface is built. They come from Vite's environment so that test and
// end-to-end builds can point them at local fakes; every read goes through here.

export const HOME_BASE_SETTING = 'VITE_QM_HOME_BASE';
export const HUB_BASE_SETTING = 'VITE_QM_HUB_BASE';
export const DEVICE_DEV_BASE_SETTING = 'VITE_QM_DEVICE_DEV_BASE';
export const LIVE_SOCKET_OVERRIDE_SETTING = 'VITE_QM_LIVE_SOCKET_OVERRIDE';
export const DEFAULT_CHAT_MODEL_SETTING = 'VITE_QM_DEFAULT_CHAT_MODEL';
export const BRAND_CODE_SETTING = 'VITE_QM_BRAND_CODE';
export const DOUYIN_BASE_SETTING = 'VITE_QM_DOUYIN_BASE';
export const COVER_STORE_SETTING = 'VITE_QM_COVER_STORE_BASE';
export const CANVAS_DOCS_SETTING = 'VITE_QM_CANVAS_DOCS_URL';

const DEFAULTS: Record<string, string> = {
  [HOME_BASE_SETTING]: 'https://home.quillmar.invalid',
  [HUB_BASE_SETTING]: 'https://hub.quillmar.invalid',
  [DEVICE_DEV_BASE_SETTING]: 'http://127.0.0.1:8080',
  [LIVE_SOCKET_OVERRIDE_SETTING]: '',
  [DEFAULT_CHAT_MODEL_SETTING]: '',
  [BRAND_CODE_SETTING]: 'quillmar',
  [DOUYIN_BASE_SETTING]: 'https://www.douyin.com',
  [COVER_STORE_SETTING]: 'https://assets.quillmar.invalid',
  [CANVAS_DOCS_SETTING]: 'https://docs.quillmar.invalid/canvas',
};

function setting(name: string): string {
  const value: unknown = (import.meta.env as Record<string, unknown>)[name];
  return typeof value === 'string' ? value.trim() : (DEFAULTS[name] ?? '');
}

export function cutTrailingSlashes(text: string): string {
  return text.replace(/\/+$/, '');
}

export const homeBase = (): string => cutTrailingSlashes(setting(HOME_BASE_SETTING));
export const hubBase = (): string => cutTrailingSlashes(setting(HUB_BASE_SETTING));
export const deviceDevelopmentBase = (): string => cutTrailingSlashes(setting(DEVICE_DEV_BASE_SETTING));
export const liveSocketOverride = (): string => setting(LIVE_SOCKET_OVERRIDE_SETTING);
export const defaultChatModel = (): string => setting(DEFAULT_CHAT_MODEL_SETTING);
/** The object store that serves template covers. */
export const coverStoreBase = (): string => cutTrailingSlashes(setting(COVER_STORE_SETTING));
export const brandCode = (): string => setting(BRAND_CODE_SETTING) || 'quillmar';
/** The short-video platform's web origin (video and user pages, the embedded player). */
export const douyinBase = (): string => cutTrailingSlashes(setting(DOUYIN_BASE_SETTING));
/** Where the canvas menu's "文档" leads. */
export const canvasDocsUrl = (): string => setting(CANVAS_DOCS_SETTING);
