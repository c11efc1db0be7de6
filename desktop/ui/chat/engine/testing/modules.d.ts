// Types for the test-only JavaScript modules the integration suite uses.
declare module 'ws' {
  const WebSocket: new (url: string) => unknown;
  export default WebSocket;
}

declare module '@quillmar/fake-device' {
  type Json = Record<string, unknown>;
  export function startFakeDevice(options?: { host?: string; port?: number }): Promise<{
    url: string;
    port: number;
    state: { messages: Json[] } & Json;
    live: { received: Json[]; push(frame: Json): number; drop(code?: number): void; setMode(mode: 'normal' | 'silent' | 'dropped'): void };
    requests(): { method: string; path: string; body: string }[];
    script(entry: Json): void;
    chat: { setScenario(scenario: Json): void; configure(options: Json): void; reset(): void };
    close(): Promise<void>;
  }>;
}

declare module '@quillmar/fake-device/demo/chat.js' {
  export function seed(state: { messages: Record<string, unknown>[] }): void;
}
