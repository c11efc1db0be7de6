export * from './baseUrl';
export { path, queryText } from './path';
export { readDeviceFailure, isHubTokenRefusal, type DeviceFailure } from './failure';
export { isReachable, HEALTH_PATH, ROUTE_HEALTH_TIMEOUT_MS } from './health';
