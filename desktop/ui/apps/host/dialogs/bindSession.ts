// The steps of a scan binding, apart from the dialog that shows them.

export type BindPhase =
  | { kind: 'starting' }
  | { kind: 'pending'; sessionId: string; qrPayload: string }
  | { kind: 'confirmed' }
  | { kind: 'expired' }
  | { kind: 'error'; message: string };

export const BIND_POLL_MS = 1_500;

export const isWebPayload = (payload: string): boolean => payload.startsWith('http');

/** The bound connection: the listed record of `connection_id`, else a minimal one. */
export function boundConnection(listed: unknown, connectionId: unknown, platform: string, name?: string): unknown {
  const list = Array.isArray(listed) ? (listed as Array<Record<string, unknown>>) : [];
  const found = list.find((entry) => entry && String(entry.id) === String(connectionId));
  return found ?? { id: connectionId, platform, name };
}

export const skeletonCompletion = (now = Date.now()) => ({
  credentials: { token: `demo-${now}` },
  meta: { source: 'qr-bind-skeleton' },
});
