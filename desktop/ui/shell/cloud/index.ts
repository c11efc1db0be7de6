export { homeRequest, HomeError, type HomeRequestOptions } from './homeRequest';
export * from './homeAccount';
export { bindWithCode, hubRequest, HubError, isAbortOrTimeout, HUB_BIND_TIMEOUT_MS, type BoundDevice } from './hub';
