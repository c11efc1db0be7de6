// The user's bound platform accounts; tests replace the list through `state.connections`.
import { sendJson } from '../http-util.js';

export const defaultConnections = () => [
  { id: 'c-douyin', name: '店铺主号', platform: 'douyin' },
  { id: 'c-xhs', name: '', platform: 'xiaohongshu' },
];

export const connectionRoutes = [
  { method: 'GET', path: '/api/connections', handler: (ctx) => sendJson(ctx.res, 200, (ctx.state.connections ??= defaultConnections())) },
];
