// The device hub: its own password sign-in, and the relay that forwards
// "/api/relay/<device-id>/..." to the device when X-MC-Token is a hub or Home token.
import { issueToken } from '../state.js';
import { sendJson } from '../http-util.js';

function hubLogin(ctx) {
  const { username, password } = ctx.json ?? {};
  const expected = ctx.state.accounts.hub[username];
  if (expected === undefined || expected !== password) {
    sendJson(ctx.res, 401, { error: 'maincenter: invalid credentials' });
    return;
  }
  sendJson(ctx.res, 200, { token: issueToken(ctx.state, 'hub') });
}

export const hubRoutes = [{ method: 'POST', path: '/api/login', handler: hubLogin }];

const relayPattern = /^\/api\/relay\/([^/]+)(\/.*)$/;

// Splits a relayed path; null when the path is not relayed.
export function relayTarget(path) {
  const m = relayPattern.exec(path);
  return m ? { deviceId: decodeURIComponent(m[1]), path: m[2] } : null;
}

// Whether the relay lets this request through; answers 401 itself otherwise. Pages loaded in
// frames cannot send headers and carry the token as `mc` in the query instead.
export function relayAdmits(ctx) {
  const token = ctx.headers['x-mc-token'] ?? ctx.query.get('mc') ?? '';
  if (ctx.state.tokens.hub.has(token) || ctx.state.tokens.home.has(token)) return true;
  sendJson(ctx.res, 401, { error: 'relay: invalid X-MC-Token' });
  return false;
}
