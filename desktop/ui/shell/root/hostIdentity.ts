// The application's name and version as the desktop host reports them.
export interface HostIdentity {
  name: string;
  version: string;
}

interface PageBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    __POLLUX_BRIDGE__?: PageBridge;
  }
}

// Checked on every call: the bridge object is the only sign of the desktop host.
export function inDesktopHost(): boolean {
  return '__POLLUX_BRIDGE__' in window;
}

export async function readHostIdentity(): Promise<HostIdentity> {
  const bridge = window.__POLLUX_BRIDGE__!;
  const [name, version] = await Promise.all([
    bridge.invoke('plugin:app|name'),
    bridge.invoke('plugin:app|version'),
  ]);
  return { name: String(name), version: String(version) };
}
