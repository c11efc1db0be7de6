// Which window messages the host page answers. A frame's message counts only when it comes from
// that frame's own window, and from its origin: the frame address's origin for frames that keep
// same-origin rights, "null" for opaque ones. A same-origin frame that navigated elsewhere is
// thus no longer answered.

export interface BridgeRequest {
  __bridge: true;
  id: string | number;
  method: string;
  params?: unknown;
}

export const HOST_ACTIONS = ['exit-workplan', 'show-workplan-binding'] as const;
export type HostAction = (typeof HOST_ACTIONS)[number];

export type Accepted = { kind: 'bridge'; request: BridgeRequest } | { kind: 'hostAction'; action: HostAction } | null;

export interface FrameIdentity {
  window: unknown;
  /** null for opaque frames. */
  frameOrigin: string | null;
}

export function acceptMessage(event: { source: unknown; origin: string; data: unknown }, frame: FrameIdentity): Accepted {
  if (!frame.window || event.source !== frame.window) return null;
  if (event.origin !== (frame.frameOrigin ?? 'null')) return null;
  const data = event.data as Record<string, unknown> | null;
  if (typeof data !== 'object' || data === null) return null;
  const action = data.__quillmarHostAction;
  if (typeof action === 'string' && (HOST_ACTIONS as readonly string[]).includes(action)) {
    return { kind: 'hostAction', action: action as HostAction };
  }
  const hasId = typeof data.id === 'string' || typeof data.id === 'number';
  if (data.__bridge && hasId && typeof data.method === 'string') return { kind: 'bridge', request: data as unknown as BridgeRequest };
  return null;
}

/** Where replies go: the frame's origin when it is known, "*" only for opaque frames. */
export const replyTarget = (frame: FrameIdentity): string => frame.frameOrigin ?? '*';
