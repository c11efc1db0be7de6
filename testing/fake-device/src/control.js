// The control API tests use over HTTP (under /__control/) or in-process.
import { defaultState } from './state.js';
import { sendJson } from './http-util.js';
import { defaultChatState } from './chat-scenarios.js';

export function resetState(state) {
  const fresh = defaultState();
  for (const key of Object.keys(state)) delete state[key];
  Object.assign(state, fresh);
}

// Merges plain settings into the state: accounts, arch, apps, market items, traces.
export function patchState(state, patch) {
  if (patch.accounts) {
    for (const [kind, accounts] of Object.entries(patch.accounts)) Object.assign(state.accounts[kind], accounts);
  }
  if (patch.arch !== undefined) state.arch = patch.arch;
  if (patch.apps) Object.assign(state.apps, patch.apps);
  if (patch.marketItems) state.market.items.push(...patch.marketItems);
  if (patch.traces) state.traces.push(...patch.traces);
}

export function addScript(state, script) {
  state.scripts.push({ ...script });
}

// Chat scenarios: a scenario {match, steps} played before the built-in ones; options merged.
export function addChatScenario(state, scenario) {
  state.chat.scenarios.push({ ...scenario });
}

export function setChatOptions(state, options) {
  const { deviceStoresReply, earlyFrames, steer } = options;
  if (deviceStoresReply !== undefined) state.chat.deviceStoresReply = deviceStoresReply === true;
  if (Array.isArray(earlyFrames)) state.chat.earlyFrames = earlyFrames;
  if (steer) state.chat.steer = { ...state.chat.steer, ...steer };
}

export function resetChat(state) {
  state.chat = defaultChatState();
}

export function handleControl(ctx) {
  const { state, method, path, json, res } = ctx;
  if (path === '/__control/requests' && method === 'GET') return sendJson(res, 200, state.requests);
  if (path === '/__control/requests' && method === 'DELETE') {
    state.requests.length = 0;
    return sendJson(res, 200, {});
  }
  if (path === '/__control/reset' && method === 'POST') {
    resetState(state);
    return sendJson(res, 200, {});
  }
  if (path === '/__control/state' && method === 'POST') {
    patchState(state, json ?? {});
    return sendJson(res, 200, {});
  }
  if (path === '/__control/script' && method === 'POST') {
    addScript(state, json ?? {});
    return sendJson(res, 200, {});
  }
  if (method === 'POST' && path === '/__control/chat/scenario') {
    addChatScenario(state, json ?? {});
    return sendJson(res, 200, {});
  }
  if (method === 'POST' && path === '/__control/chat/options') {
    setChatOptions(state, json ?? {});
    return sendJson(res, 200, {});
  }
  if (method === 'POST' && path === '/__control/chat/reset') {
    resetChat(state);
    return sendJson(res, 200, {});
  }
  return sendJson(res, 404, { error: 'unknown control route' });
}
