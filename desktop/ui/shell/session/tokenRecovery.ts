import { refreshHomeToken } from '../cloud/homeAccount';
import { deviceRequest } from '../api/deviceRequest';
import { reconnectLiveChannel } from './liveChannelPort';
import { getHomeToken, setCloudToken, setDeviceToken } from './tokens';

let running: Promise<boolean> | null = null;

/** Gets a fresh device token from the Home token. Concurrent callers share one attempt. */
export function recoverTokens(): Promise<boolean> {
  running ??= attempt().finally(() => {
    running = null;
  });
  return running;
}

async function attempt(): Promise<boolean> {
  let homeToken = getHomeToken();
  if (!homeToken) return false;
  try {
    const fresh = await refreshHomeToken(homeToken);
    if (fresh) {
      setCloudToken(fresh);
      homeToken = fresh;
    }
  } catch {
    // a failed refresh keeps the old token
  }
  try {
    const reply = await deviceRequest<{ token?: unknown }>('POST', '/api/auth/login/home-token', {
      body: { token: homeToken },
      bare: true,
    });
    if (typeof reply?.token !== 'string' || !reply.token) return false;
    setDeviceToken(reply.token);
    reconnectLiveChannel();
    return true;
  } catch {
    return false;
  }
}
