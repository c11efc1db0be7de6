import { ProviderHttpError } from './errors';
import type { ProviderRequest } from './imageRequests';

/** A provider call: never with credentials or referrer; a failing status throws with its body. */
export async function sendProviderRequest(request: ProviderRequest, signal?: AbortSignal): Promise<Response> {
  const reply = await fetch(request.url, { ...request.init, credentials: 'omit', referrerPolicy: 'no-referrer', signal });
  if (!reply.ok) throw new ProviderHttpError(reply.status, await reply.text().catch(() => ''));
  return reply;
}

export async function providerJson(request: ProviderRequest, signal?: AbortSignal): Promise<unknown> {
  const reply = await sendProviderRequest(request, signal);
  const text = await reply.text();
  try {
    return JSON.parse(text);
  } catch {
    throw new ProviderHttpError(reply.status, text);
  }
}
