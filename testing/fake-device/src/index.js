// Loopback fake of the device, the device hub (with relay) and the Home account service.
import { addChatScenario, addScript, patchState, resetChat, resetState, setChatOptions } from './control.js';
import { createServer } from './server.js';
import { DEMO_ACCOUNT, seedDemo } from './demo/index.js';
import { defaultState } from './state.js';
import { startForeignOrigin } from './foreign-origin.js';

export { relayTarget } from './services/hub.js';
export { DEMO_ACCOUNT };

// Starts the fake on 127.0.0.1 (port 0: chosen by the system); `demo` fills it with the demo data
// set, otherwise it starts empty, as tests expect.
export async function startFakeDevice({ host = '127.0.0.1', port = 0, demo = false } = {}) {
  const state = defaultState();
  const server = createServer(state);
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  const url = `http://${host}:${address.port}`;
  if (demo) seedDemo(state, { url });
  const foreign = await startForeignOrigin(host);
  return {
    url,
    // another origin on loopback, for addresses that must never get device credentials
    foreign,
    port: address.port,
    state,
    live: server.live,
    requests: () => state.requests,
    clearRequests: () => {
      state.requests.length = 0;
    },
    script: (entry) => addScript(state, entry),
    patch: (patch) => patchState(state, patch),
    reset: () => resetState(state),
    chat: {
      setScenario: (scenario) => addChatScenario(state, scenario),
      configure: (options) => setChatOptions(state, options),
      reset: () => resetChat(state),
    },
    close: async () => {
      await foreign.close();
      await new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      });
    },
  };
}
