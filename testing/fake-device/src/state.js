// Everything the fake remembers: accounts, issued tokens, apps, the request log
// and the scripted replies that tests queue up.
import { defaultChatState } from './chat-scenarios.js';

export function defaultState() {
  return {
    accounts: {
      device: { admin: 'secret' },
      hub: { admin: 'secret' },
      // Home accounts are keyed by "<account-system code>:<phone>"; "" is the default system.
      home: { ':13800000000': 'secret', 'KVT:13800000000': 'kvt-secret' },
    },
    tokens: { device: new Set(), hub: new Set(), home: new Set() },
    // What the Home service knows of the signed-in account: its user and its bound devices.
    cloud: { user: { id: 1, phone: '13800000000' }, devices: [] },
    counter: 0,
    arch: 'arm64',
    apps: {},
    installs: [],
    market: { items: [], nextId: 0 },
    oss: {},
    traces: [],
    requests: [],
    scripts: [],
    messages: [],
    memory: {},
    chat: defaultChatState(),
  };
}

export function issueToken(state, kind) {
  state.counter += 1;
  const token = `${kind}-tok-${state.counter}`;
  state.tokens[kind].add(token);
  return token;
}

// The first queued reply for this request, consumed; undefined when none matches.
export function takeScript(state, method, path, target) {
  const i = state.scripts.findIndex(
    (s) => (!s.method || s.method === method) && (s.target ? s.target === target : s.path === path),
  );
  if (i < 0) return undefined;
  const script = state.scripts[i];
  script.times = (script.times ?? 1) - 1;
  if (script.times <= 0) state.scripts.splice(i, 1);
  return script.reply;
}
