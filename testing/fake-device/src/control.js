// The control API tests use over HTTP (under /__control/) or in-process.
import { defaultState } from './state.js';
import { sendJson } from './http-util.js';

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
  return sendJson(res, 404, { error: 'unknown control route' });
}
