export { api } from './api';
export { ApiError } from './ApiError';
export { authHeader, getAuthToken, setAuthToken, setTokenRecoveryHandler, setRelayAuthLostHandler } from './auth';
export { postEvents } from './events';
export {
  fetchBytes,
  fetchDevice,
  fetchDeviceBlob,
  deviceFetchUrl,
  isDeviceAddress,
  type ByteReply,
  type ByteFetchOptions,
  type DeviceFetchInit,
} from './byteFetch';
export { fileRawAddress, fileRawUrl, fileIdFromRawUrl, posterUrl, thumbUrl, lastframeUrl, imgSrc } from './mediaUrls';
export { remoteBrowserForm, rewriteRemoteBrowserUrl, rewriteSandboxUrl } from './frameUrls';
export { contentToText, textContent } from './content';
export { AppCallError } from './appCalls';
export { appTokenCache, AppTokenCache, type AppToken } from './appTokenCache';
export { queryClient, createQueryClient, markStale } from './cache/queryClient';
export { queries, modelLabel } from './cache/queries';
export { changes, saveMemorySettings } from './cache/changes';
export { setUsageRecorder, recordUsage, type UsageRecorder } from './usageHook';
export type { DeviceUser } from './operations/account';
