import { useCallback, useRef, useState } from 'react';

/**
 * Runs one action at a time: while one runs, `busy` names it and further calls are ignored.
 * A failure is turned into `error` by `describe`.
 */
export function useOneAction() {
  const [busy, setBusy] = useState('');
  const [error, setError] = useState('');
  const running = useRef(false);

  const run = useCallback(async (name: string, action: () => Promise<unknown>, describe: (error: unknown) => string) => {
    if (running.current) return;
    running.current = true;
    setBusy(name);
    setError('');
    try {
      await action();
    } catch (failure) {
      setError(describe(failure));
    } finally {
      running.current = false;
      setBusy('');
    }
  }, []);

  return { busy, error, setError, run };
}
