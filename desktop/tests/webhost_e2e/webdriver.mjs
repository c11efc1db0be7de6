// A minimal W3C WebDriver client for WebKitWebDriver on 127.0.0.1 (fetch only).
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, tries = 200) {
  for (let i = 0; i < tries; i++) {
    const ok = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.end(); resolve(true); });
      s.on('error', () => resolve(false));
    });
    if (ok) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`WebDriver did not listen on ${port}`);
}

export class Driver {
  static async start(env) {
    const port = await freePort();
    // Own process group: the browser it starts is ended with it.
    const child = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
      env, stdio: 'ignore', detached: true,
    });
    await waitForPort(port);
    return new Driver(child, `http://127.0.0.1:${port}`);
  }

  constructor(child, base) {
    this.child = child;
    this.base = base;
  }

  async request(method, path, body) {
    const res = await fetch(this.base + path, {
      method,
      headers: body ? { 'Content-Type': 'application/json' } : {},
      body: body ? JSON.stringify(body) : undefined,
    });
    const json = await res.json();
    if (json.value && json.value.error) throw new Error(`${json.value.error}: ${json.value.message}`);
    return json.value;
  }

  async newSession(binary) {
    const value = await this.request('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args: [] } } },
    });
    this.session = `/session/${value.sessionId}`;
    return value;
  }

  // Runs `body` (a function source taking `done`) as an async script in the current frame.
  executeAsync(body, args = []) {
    const script = `var done = arguments[arguments.length - 1]; (${body})(done, ...Array.prototype.slice.call(arguments, 0, -1));`;
    return this.request('POST', `${this.session}/execute/async`, { script, args });
  }

  execute(script, args = []) {
    return this.request('POST', `${this.session}/execute/sync`, { script, args });
  }

  findElement(css) {
    return this.request('POST', `${this.session}/element`, { using: 'css selector', value: css });
  }

  switchToFrame(id) {
    return this.request('POST', `${this.session}/frame`, { id });
  }

  async stop() {
    try {
      await this.request('DELETE', `${this.session}/window`);
    } catch {
      // the browser may already be gone
    }
    try {
      process.kill(-this.child.pid, 'SIGTERM');
    } catch {
      // already ended
    }
  }
}

// Calls a command through the page-side internals object and settles to {ok} or {err}.
export const INVOKE_IN_PAGE = `function (done, cmd, args) {
  window.__POLLUX_BRIDGE__.invoke(cmd, args).then(function (v) { done({ ok: v }); }, function (e) { done({ err: e }); });
}`;

// A throw-away HOME with its XDG folders, and the environment that points the program at it.
export function privateHome(prefix, extraEnv = {}) {
  const home = mkdtempSync(path.join(tmpdir(), prefix));
  for (const dir of ['data', 'cache', 'config', 'tmp']) mkdirSync(path.join(home, dir));
  const env = {
    ...process.env,
    HOME: home,
    TMPDIR: path.join(home, 'tmp'),
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    WEBKIT_DISABLE_COMPOSITING_MODE: '1',
    NO_AT_BRIDGE: '1',
    ...extraEnv,
  };
  return { home, env };
}

// Starts the program under WebKitWebDriver and waits until the entry page and its bridge are there.
export async function startPollux(binary, env) {
  const driver = await Driver.start(env);
  await driver.newSession(binary);
  for (;;) {
    const ready = await driver.execute('return document.readyState === "complete" && "__POLLUX_BRIDGE__" in window;');
    if (ready) return driver;
    await new Promise((r) => setTimeout(r, 50));
  }
}
