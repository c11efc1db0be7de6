// The device: session sign-in (password or Home token) and the app routes the
// developer tool uses. Routes other than sign-in need a device session token.
import { issueToken } from '../state.js';
import { bearerToken, sendJson } from '../http-util.js';
import { uiData } from './ui.js';
import { boundaryOf, parseMultipart } from '../multipart.js';

// Sign-in replies carry the device user, as the interface expects.
const signedIn = (ctx) => ({ token: issueToken(ctx.state, 'device'), user: uiData(ctx.state).user });

function passwordLogin(ctx) {
  const { username, password } = ctx.json ?? {};
  const expected = ctx.state.accounts.device[username];
  if (expected === undefined || expected !== password) {
    sendJson(ctx.res, 401, { error: '用户名或密码错误' });
    return;
  }
  sendJson(ctx.res, 200, signedIn(ctx));
}

function homeTokenLogin(ctx) {
  const { token } = ctx.json ?? {};
  if (!ctx.state.tokens.home.has(token)) {
    sendJson(ctx.res, 401, { error: 'home token invalid' });
    return;
  }
  sendJson(ctx.res, 200, signedIn(ctx));
}

function arch(ctx) {
  sendJson(ctx.res, 200, { arch: ctx.state.arch });
}

function appOr404(ctx, slug) {
  const app = ctx.state.apps[slug];
  if (!app) sendJson(ctx.res, 404, { error: `app ${slug} not found` });
  return app;
}

function appStatus(ctx, slug) {
  const app = appOr404(ctx, slug);
  if (app) sendJson(ctx.res, 200, app.status ?? { slug, state: 'running' });
}

function appLogs(ctx, slug) {
  const app = appOr404(ctx, slug);
  if (!app) return;
  const lines = Number.parseInt(ctx.query.get('lines') ?? '200', 10);
  const all = app.logs ?? [];
  sendJson(ctx.res, 200, { slug, lines: lines > 0 ? all.slice(-lines) : [] });
}

// Stores the package and answers with where the app now runs.
function install(ctx) {
  const boundary = boundaryOf(ctx.headers['content-type']);
  if (!boundary) return sendJson(ctx.res, 400, { error: 'expected multipart/form-data' });
  const parts = parseMultipart(ctx.body, boundary);
  const fields = Object.fromEntries(parts.filter((p) => p.filename === undefined).map((p) => [p.name, p.data.toString('utf8')]));
  const pkg = parts.find((p) => p.name === 'package');
  if (!fields.slug || !pkg) return sendJson(ctx.res, 400, { error: 'slug and package are required' });
  ctx.state.installs.push({ fields, parts, package: pkg.data });
  const port = 18080;
  ctx.state.apps[fields.slug] = {
    status: { slug: fields.slug, state: 'running', version: fields.version, port },
    logs: [`installed ${fields.slug} ${fields.version}`],
  };
  sendJson(ctx.res, 200, { slug: fields.slug, version: fields.version, port });
}

export const deviceRoutes = [
  { method: 'POST', path: '/api/auth/login', handler: passwordLogin, open: true },
  { method: 'POST', path: '/api/auth/login/home-token', handler: homeTokenLogin, open: true },
  { method: 'GET', path: '/api/apps/dev/arch', handler: arch },
  { method: 'POST', path: '/api/apps/dev/install', handler: install },
  { method: 'GET', path: /^\/api\/apps\/([^/]+)\/status$/, handler: appStatus },
  { method: 'GET', path: /^\/api\/apps\/([^/]+)\/logs$/, handler: appLogs },
];

// Whether the request carries a live device session; answers 401 itself otherwise.
export function deviceAdmits(ctx) {
  if (ctx.state.tokens.device.has(bearerToken(ctx.headers))) return true;
  sendJson(ctx.res, 401, { error: 'unauthorized' });
  return false;
}
