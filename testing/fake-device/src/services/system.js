// The device's account record, background services and over-the-air update, restarts and
// factory reset. Tests replace parts through `state.system` (see defaultSystemData).
import { sendJson } from '../http-util.js';

export function defaultSystemData() {
  return {
    account: {
      available: true,
      balance: { total: 2, used: 0.5, remaining: 1.5 },
      profile: { display_name: '管理员', username: 'admin', email: 'admin@example.invalid', request_count: 128 },
    },
    services: [
      { name: 'quillmar', label: '主服务', active: 'active', sub: 'running', restartable: true, current_version: 'v1.2.3', latest_version: '1.2.3' },
      { name: 'agent-runtime', label: '智能体运行时', active: 'active', sub: 'running', restartable: true, current_version: '0.9.0', latest_version: '0.9.1' },
      { name: 'ffmpeg', label: '音视频工具', active: 'inactive', restartable: false },
      { name: 'redis', label: '缓存', active: 'active', sub: 'exited', restartable: false, current_version: '7.0.15' },
    ],
    updateCheck: { configured: false, has_update: false },
    updateRun: { operation_id: 'op-1' },
    // Answers of the status call in order; the last one repeats. `{ fail: 502 }` answers an error.
    statusAnswers: [{ running: false, operation_id: 'op-1', result: 'succeeded' }],
    restartMessage: '',
    // Restarts and the reset cut the connection instead of answering.
    dropConnection: false,
  };
}

const data = (ctx) => (ctx.state.system ??= defaultSystemData());

const reply = (pick) => (ctx) => sendJson(ctx.res, 200, pick(data(ctx), ctx));

function status(ctx) {
  const answers = data(ctx).statusAnswers;
  const answer = answers.length > 1 ? answers.shift() : answers[0];
  if (answer?.fail) return sendJson(ctx.res, answer.fail, { error: '服务重启中' });
  sendJson(ctx.res, 200, answer ?? {});
}

// A restart of the device drops this very connection when the test asks for it.
const interrupting = (pick) => (ctx) => {
  if (data(ctx).dropConnection) return ctx.req.socket.destroy();
  sendJson(ctx.res, 200, pick(data(ctx), ctx));
};

export const systemRoutes = [
  { method: 'GET', path: '/api/account', handler: reply((d) => d.account) },
  { method: 'GET', path: '/api/system/services', handler: reply((d) => ({ services: d.services })) },
  { method: 'GET', path: '/api/system/update/check', handler: reply((d) => d.updateCheck) },
  { method: 'POST', path: '/api/system/update', handler: reply((d) => d.updateRun) },
  { method: 'GET', path: '/api/system/update/status', handler: status },
  { method: 'POST', path: '/api/system/services/restart', handler: interrupting((d) => ({ message: d.restartMessage })) },
  { method: 'POST', path: '/api/system/services/restart-all', handler: interrupting((d) => ({ message: d.restartMessage })) },
  { method: 'POST', path: '/api/system/init', handler: interrupting(() => ({ message: '' })) },
];
