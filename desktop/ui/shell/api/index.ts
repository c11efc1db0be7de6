export { api } from './api';
export { ApiError } from './ApiError';
export { authHeader, getAuthToken, setAuthToken, setTokenRecoveryHandler, setRelayAuthLostHandler } from './auth';
export { postEvents } from './events';
export { fileRawUrl, fileIdFromRawUrl, posterUrl, thumbUrl, lastframeUrl, imgSrc } from './mediaUrls';
export { rewriteRemoteBrowserUrl, rewriteSandboxUrl } from './frameUrls';
export { contentToText, textContent } from './content';
export { AppCallError } from './appCalls';
