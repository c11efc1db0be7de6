// Device-side settings records; writes are kept in the request log, where tests read them.
import { sendJson } from '../http-util.js';

export const settingsRoutes = [{ method: 'PUT', path: '/api/settings', handler: (ctx) => sendJson(ctx.res, 200, { ok: true }) }];
