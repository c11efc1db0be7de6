import { create } from 'zustand';

export interface BindRequest {
  platform: string;
  name?: string;
  appId: string;
  resolve(connection: unknown): void;
  reject(error: Error): void;
}

export const BIND_CANCELLED_TEXT = '绑定已取消';

/** The one bind dialog a framed app may have open; a newer request cancels an older one. */
export const useBindRequests = create<{ request: BindRequest | null }>(() => ({ request: null }));

export function requestBinding(request: Omit<BindRequest, 'resolve' | 'reject'>): Promise<unknown> {
  return new Promise((resolve, reject) => {
    useBindRequests.getState().request?.reject(new Error(BIND_CANCELLED_TEXT));
    useBindRequests.setState({ request: { ...request, resolve, reject } });
  });
}

export function settleBinding(result: { connection: unknown } | null): void {
  const { request } = useBindRequests.getState();
  if (!request) return;
  useBindRequests.setState({ request: null });
  if (result) request.resolve(result.connection);
  else request.reject(new Error(BIND_CANCELLED_TEXT));
}
