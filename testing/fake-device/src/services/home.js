// The Home account service: phone and password sign-in per account system, and what a signed-in
// account reads: its user and its bound devices.
import { issueToken } from '../state.js';
import { bearerToken, sendJson } from '../http-util.js';

const envelope = (data) => ({ code: 0, msg: 'ok', data });

function passwordLogin(ctx) {
  const { phone, password } = ctx.json ?? {};
  const code = ctx.query.get('code') ?? '';
  const expected = ctx.state.accounts.home[`${code}:${phone}`];
  if (expected === undefined || expected !== password) {
    sendJson(ctx.res, 200, { code: 40101, msg: '手机号或密码错误', data: null });
    return;
  }
  sendJson(ctx.res, 200, envelope({ token: issueToken(ctx.state, 'home') }));
}

// Answers with the account's data, or with the envelope of an expired sign-in.
const signedIn = (pick) => (ctx) => {
  if (!ctx.state.tokens.home.has(bearerToken(ctx.headers))) {
    sendJson(ctx.res, 200, { code: 40100, msg: '登录已过期', data: null });
    return;
  }
  sendJson(ctx.res, 200, envelope(pick(ctx.state.cloud)));
};

export const homeRoutes = [
  { method: 'POST', path: '/api/v1/auth/login/password', handler: passwordLogin },
  { method: 'GET', path: '/api/v1/user/detail', handler: signedIn((cloud) => ({ user: cloud.user })) },
  { method: 'GET', path: '/api/v1/device/my', handler: signedIn((cloud) => cloud.devices) },
];
