import { authHeader } from './auth';
import { deviceUrl } from './deviceUrl';
import { ApiError } from './ApiError';

// Browsers refuse keepalive bodies above 64 KiB; a larger batch is sent as an ordinary request
// rather than failing for ever.
const KEEPALIVE_LIMIT_BYTES = 60 * 1024;

/** Posts usage events, kept alive past the page when the batch is small enough. */
export async function postEvents(events: unknown[]): Promise<void> {
  const body = JSON.stringify({ events });
  const size = new TextEncoder().encode(body).length;
  const reply = await fetch(deviceUrl('/api/events'), {
    method: 'POST',
    headers: { ...authHeader(), 'Content-Type': 'application/json' },
    body,
    keepalive: size < KEEPALIVE_LIMIT_BYTES,
  });
  if (!reply.ok) throw new ApiError(reply.status, reply.statusText);
}
