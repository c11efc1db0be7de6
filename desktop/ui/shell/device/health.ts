import { cutTrailingSlash } from './baseUrl';

export const HEALTH_PATH = '/healthz';
export const ROUTE_HEALTH_TIMEOUT_MS = 2500;

/** True when `<address>/healthz` answers 2xx within the time limit. Never throws. */
export async function isReachable(address: string, timeoutMs = ROUTE_HEALTH_TIMEOUT_MS): Promise<boolean> {
  if (!address) return false;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const reply = await fetch(`${cutTrailingSlash(address)}${HEALTH_PATH}`, { signal: controller.signal });
    return reply.ok;
  } catch {
    return false;
  } finally {
    clearTimeout(timer);
  }
}
