import { useEffect, useState } from 'react';
import { getName, getVersion, isDesktopHost } from '@pollux/page';

interface HostIdentity {
  name: string;
  version: string;
}

type IdentityState =
  | { kind: 'browser' }
  | { kind: 'loading' }
  | { kind: 'ready'; identity: HostIdentity }
  | { kind: 'failed'; message: string };

async function readHostIdentity(): Promise<HostIdentity> {
  const [name, version] = await Promise.all([getName(), getVersion()]);
  return { name, version };
}

// The application's name and version as the desktop host reports them.
function useHostIdentity(): IdentityState {
  const [state, setState] = useState<IdentityState>(() =>
    isDesktopHost() ? { kind: 'loading' } : { kind: 'browser' },
  );
  useEffect(() => {
    if (!isDesktopHost()) return;
    let live = true;
    readHostIdentity().then(
      (identity) => live && setState({ kind: 'ready', identity }),
      (error: unknown) => live && setState({ kind: 'failed', message: String(error) }),
    );
    return () => {
      live = false;
    };
  }, []);
  return state;
}

export function Root() {
  const state = useHostIdentity();
  return (
    <main
      data-host={state.kind === 'browser' ? 'browser' : 'desktop'}
      className="flex h-screen flex-col items-center justify-center gap-2 bg-white text-slate-900"
    >
      <h1 className="text-2xl font-semibold">Pilot Deck</h1>
      {state.kind === 'ready' && (
        <p data-testid="app-identity" className="text-sm text-slate-500">
          {state.identity.name} {state.identity.version}
        </p>
      )}
      {state.kind === 'failed' && (
        <p data-testid="app-identity-error" className="text-sm text-red-600">
          {state.message}
        </p>
      )}
    </main>
  );
}
