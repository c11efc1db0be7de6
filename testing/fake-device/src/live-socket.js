// The device's live socket `/ws` (also through the hub's relay): a bad device token is closed with
// 4401, pings are answered with pongs, and tests can silence it, drop it or push frames.
import { WebSocketServer } from 'ws';
import { relayTarget } from './services/hub.js';
import { createChatPlayer } from './chat-scenarios.js';

export const AUTH_LOST_CODE = 4401;

// Modes: 'normal'; 'silent' (pings go unanswered); 'dropped' (open sockets are cut, new ones refused).
export function attachLiveSocket(server, state) {
  const wss = new WebSocketServer({ noServer: true });
  const sockets = new Set();
  const live = {
    mode: 'normal',
    connections: [],
    received: [],
    openCount: () => sockets.size,
    setMode(mode) {
      live.mode = mode;
      if (mode === 'dropped') for (const ws of sockets) ws.terminate();
    },
    // Sends a frame to every open socket; returns how many got it.
    push(frame) {
      for (const ws of sockets) ws.send(typeof frame === 'string' ? frame : JSON.stringify(frame));
      return sockets.size;
    },
    // Closes every open socket with the code, or cuts them when no code is given.
    drop(code) {
      for (const ws of sockets) (code ? ws.close(code) : ws.terminate());
    },
  };

  function admitted(url) {
    const relayed = relayTarget(url.pathname);
    const path = relayed ? relayed.path : url.pathname;
    if (path !== '/ws') return false;
    if (!relayed) return true;
    const hub = url.searchParams.get('mc') ?? '';
    return state.tokens.hub.has(hub) || state.tokens.home.has(hub);
  }

  server.on('upgrade', (req, socket, head) => {
    const url = new URL(req.url, 'http://fake.invalid');
    if (live.mode === 'dropped' || !admitted(url)) {
      socket.destroy();
      return;
    }
    wss.handleUpgrade(req, socket, head, (ws) => {
      const token = url.searchParams.get('token') ?? '';
      live.connections.push({ target: req.url, token, mc: url.searchParams.get('mc') ?? '', origin: req.headers.origin ?? '' });
      if (!state.tokens.device.has(token)) {
        ws.close(AUTH_LOST_CODE, 'unauthorized');
        return;
      }
      sockets.add(ws);
      const player = createChatPlayer(state, (frame) => ws.send(JSON.stringify(frame)), () => ws.terminate());
      ws.on('close', () => {
        sockets.delete(ws);
        player.stop();
      });
      player.open();
      ws.on('message', (data) => {
        let frame;
        try {
          frame = JSON.parse(String(data));
        } catch {
          return;
        }
        live.received.push(frame);
        if (frame?.type === 'ping' && live.mode === 'normal') ws.send(JSON.stringify({ type: 'pong' }));
        player.handle(frame);
      });
    });
  });

  // Upgraded sockets are no longer the HTTP server's: end them when it closes.
  const close = server.close.bind(server);
  server.close = (callback) => {
    for (const ws of sockets) ws.terminate();
    wss.close();
    return close(callback);
  };
  return live;
}
