// One loopback server that plays the device, the hub (with its relay) and the
// Home account service, told apart by path. Every request is logged; a reply a
// test queued for the path is sent before any service sees the request.
import http from 'node:http';

import { handleControl } from './control.js';
import { bearerToken, jsonOf, readBody, sendJson } from './http-util.js';
import { matchRoute } from './router.js';
import { sendScripted } from './scripted-reply.js';
import { deviceAdmits, deviceRoutes } from './services/device.js';
import { homeRoutes } from './services/home.js';
import { homeBillingRoutes } from './services/home-billing.js';
import { modelRoutes } from './services/models.js';
import { canvasRoutes } from './services/canvas.js';
import { settingsRoutes } from './services/settings.js';
import { systemRoutes } from './services/system.js';
import { marketRoutes, ossRoutes } from './services/market.js';
import { traceRoutes } from './services/traces.js';
import { hubRoutes, relayAdmits, relayTarget } from './services/hub.js';
import { takeScript } from './state.js';
import { applyCors } from './cors.js';
import { attachLiveSocket } from './live-socket.js';
import { uiDeviceRoutes, uiHomeRoutes } from './services/ui.js';
import { messageRoutes } from './services/messages.js';
import { conversationRoutes } from './services/conversations.js';
import { workspaceRoutes } from './services/workspaces.js';
import { appsRoutes } from './services/apps.js';
import { homeMarketRoutes } from './services/home-market.js';
import { boundaryOf } from './multipart.js';
import { readMultipartStream } from './multipart-stream.js';
import { fileRoutes } from './services/files.js';
import { workflowRoutes } from './services/workflows.js';
import { knowledgeRoutes } from './services/knowledge.js';
import { documentRoutes } from './services/documents.js';
import { taskRoutes } from './services/tasks.js';
import { memoryRoutes } from './services/memories.js';
import { voiceRoutes } from './services/voice.js';

// Uploads stream: their bodies may be far larger than the log should hold.
const isUpload = (method, path) => method === 'POST' && /\/api\/files$/.test(path);

const multipartSummary = (multipart) =>
  multipart && { fields: multipart.fields, files: multipart.files.map(({ name, filename, size }) => ({ name, filename, size })) };

function logEntry(req, url, body, viaProxy, multipart) {
  const headers = [];
  for (let i = 0; i < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  return {
    method: req.method,
    target: req.url,
    path: url.pathname,
    query: url.search,
    host: req.headers.host ?? '',
    viaProxy,
    headers,
    body: body.toString('utf8'),
    bodyBase64: body.toString('base64'),
    multipart: multipartSummary(multipart),
  };
}

function route(ctx) {
  const relayed = relayTarget(ctx.path);
  if (relayed) {
    if (!relayAdmits(ctx)) return;
    ctx.relayId = relayed.deviceId;
    ctx.path = relayed.path;
    return routeDevice(ctx);
  }
  const service = matchRoute([...homeRoutes, ...homeBillingRoutes, ...uiHomeRoutes, ...homeMarketRoutes, ...hubRoutes], ctx.method, ctx.path);
  if (service) return service.route.handler(ctx, ...service.params);
  return routeDevice(ctx);
}

function routeDevice(ctx) {
  const found = matchRoute([...deviceRoutes, ...uiDeviceRoutes, ...taskRoutes, ...memoryRoutes, ...voiceRoutes, ...messageRoutes, ...conversationRoutes, ...workspaceRoutes, ...systemRoutes, ...modelRoutes, ...canvasRoutes, ...settingsRoutes, ...appsRoutes, ...fileRoutes, ...workflowRoutes, ...knowledgeRoutes, ...documentRoutes, ...marketRoutes, ...traceRoutes, ...ossRoutes], ctx.method, ctx.path);
  if (!found) return sendJson(ctx.res, 404, { error: `no route ${ctx.method} ${ctx.path}` });
  if (!found.route.open && !deviceAdmits(ctx)) return;
  return found.route.handler(ctx, ...found.params);
}

export function createServer(state) {
  const server = http.createServer(async (req, res) => {
    try {
      // the storage variant without CORS answers neither preflights nor with the allow header
      if (!req.url.startsWith('/oss-nocors/') && applyCors(req, res)) return;
      // A request in absolute form arrived through us as a proxy.
      const viaProxy = /^https?:\/\//.test(req.url);
      const url = new URL(req.url, 'http://fake.invalid');
      const streamed = isUpload(req.method, url.pathname);
      const multipart = streamed ? await readMultipartStream(req, boundaryOf(req.headers['content-type'])) : null;
      const body = streamed ? Buffer.alloc(0) : await readBody(req);
      const ctx = {
        req,
        res,
        state,
        method: req.method,
        path: url.pathname,
        query: url.searchParams,
        headers: req.headers,
        body,
        json: jsonOf(body),
        token: bearerToken(req.headers),
        relayId: null,
        multipart,
      };
      if (ctx.path.startsWith('/__control/')) return handleControl(ctx);
      state.requests.push(logEntry(req, url, body, viaProxy, multipart));
      const scripted = takeScript(state, req.method, url.pathname, req.url);
      if (scripted) return await sendScripted(res, scripted);
      return route(ctx);
    } catch (err) {
      sendJson(res, 500, { error: String(err?.message ?? err) });
    }
  });
  server.live = attachLiveSocket(server, state);
  return server;
}
