import { refreshHomeToken } from '../cloud/homeAccount';
import { tokenExpirySeconds } from './jwt';
import { getHomeToken, setCloudToken } from './tokens';

export const HOME_REFRESH_INTERVAL_MS = 6 * 60 * 60 * 1000;
const REFRESH_WITHIN_MS = 5 * 24 * 60 * 60 * 1000;

/** Refreshes the Home token when it expires within five days. Errors are swallowed. */
export async function refreshHomeTokenIfDue(now = Date.now()): Promise<void> {
  const token = getHomeToken();
  if (!token) return;
  const exp = tokenExpirySeconds(token);
  if (exp === null || exp * 1000 - now > REFRESH_WITHIN_MS) return;
  try {
    const fresh = await refreshHomeToken(token);
    if (fresh) setCloudToken(fresh);
  } catch {
    // background step
  }
}

/** At start and every six hours; returns the stop function. */
export function startHomeTokenRefresh(): () => void {
  void refreshHomeTokenIfDue();
  const timer = setInterval(() => void refreshHomeTokenIfDue(), HOME_REFRESH_INTERVAL_MS);
  return () => clearInterval(timer);
}
