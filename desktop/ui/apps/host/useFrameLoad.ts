import { useCallback, useEffect, useState } from 'react';

export const LOAD_TIMEOUT_MS = 15_000;
export const LOAD_TIMEOUT_TEXT = '加载超时，请检查设备连接后重试';
export const LOAD_FAILED_TEXT = '应用页面加载失败，请重试';

/** One load per key: a 15 s timer, the frame's load and error events. */
export function useFrameLoad(key: string) {
  const [state, setState] = useState<{ key: string; loaded: boolean; error: string }>({ key, loaded: false, error: '' });
  const current = state.key === key ? state : { key, loaded: false, error: '' };
  useEffect(() => {
    setState({ key, loaded: false, error: '' });
    const timer = window.setTimeout(
      () => setState((shown) => (shown.key === key && !shown.loaded ? { ...shown, error: LOAD_TIMEOUT_TEXT } : shown)),
      LOAD_TIMEOUT_MS,
    );
    return () => clearTimeout(timer);
  }, [key]);
  const onLoad = useCallback(() => setState({ key, loaded: true, error: '' }), [key]);
  const onError = useCallback(() => setState((shown) => ({ ...shown, key, error: LOAD_FAILED_TEXT })), [key]);
  return { loaded: current.loaded, error: current.error, onLoad, onError };
}
