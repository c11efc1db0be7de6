// The Home account service: phone and password sign-in per account system.
import { issueToken } from '../state.js';
import { sendJson } from '../http-util.js';

function passwordLogin(ctx) {
  const { phone, password } = ctx.json ?? {};
  const code = ctx.query.get('code') ?? '';
  const expected = ctx.state.accounts.home[`${code}:${phone}`];
  if (expected === undefined || expected !== password) {
    sendJson(ctx.res, 200, { code: 40101, msg: '手机号或密码错误', data: null });
    return;
  }
  sendJson(ctx.res, 200, { code: 0, msg: 'ok', data: { token: issueToken(ctx.state, 'home') } });
}

export const homeRoutes = [{ method: 'POST', path: '/api/v1/auth/login/password', handler: passwordLogin }];
