export * from './buildSettings';
export { connection, hasStoredBase, BASE_KEY, RELAY_KEY, DEVICE_ID_KEY } from './connection';
export * from './tokens';
export { readStored, readStoredObject, writeStored, removeStored } from './storage';
export {
  useSessionStore,
  handleSocketAuthLost,
  reResolveRoute,
  type SessionState,
  type SessionStatus,
  type NetworkMode,
  type CloudUser,
} from './sessionStore';
export { recoverTokens } from './tokenRecovery';
export { startHomeTokenRefresh, refreshHomeTokenIfDue } from './homeTokenRefresh';
export { onAccountSwitch, type AccountSwitchListener } from './accountSwitch';
export { setLiveChannelControl, type LiveChannelControl } from './liveChannelPort';
export { useBrandStore, brandCacheKey, BRAND_LOAD_TIMEOUT_MS, type BrandStatus } from './brand/brandStore';
export { applyBrandColors, colorText, currentMode } from './brand/brandColors';
export { mergeBrand } from './brand/brandMerge';
export { DEFAULT_BRAND, defaultBrand, isSwitchOn, type Brand, type ThemeMode, type LayoutVariant } from './brand/brandModel';
