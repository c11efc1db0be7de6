// The canvas runner driven through its protocol from the app page: each call in a fresh
// sandboxed frame on the runner origin, with its channel's key and inputs only.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { rolldown } from 'rolldown';

const RUNTIME = fileURLToPath(new URL('../../../desktop/ui/runner/canvas/scriptRuntime.ts', import.meta.url));
let runtimeCode;

// The runner bundle as the app sends it: a module whose `start(port)` owns the call's port.
async function runtimeBundle() {
  if (!runtimeCode) {
    const bundle = await rolldown({ input: RUNTIME, platform: 'browser', logLevel: 'silent' });
    const { output } = await bundle.generate({ format: 'esm' });
    runtimeCode = `${output[0].code}\nexport const start = startCanvasScripts;\n`;
  }
  return runtimeCode;
}

// The app side: a fresh frame, ready from its own window, one port, the bundle, one call; a
// delta equal to `cancelOn` posts a cancel. The frame is removed when the call ends.
function runCall([pageUrl, code, call, cancelOn]) {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    frame.src = pageUrl;
    const channel = new MessageChannel();
    const deltas = [];
    window.addEventListener('message', function onReady(e) {
      if (e.source !== frame.contentWindow || e.data?.type !== 'runner.ready') return;
      window.removeEventListener('message', onReady);
      frame.contentWindow.postMessage({ type: 'port' }, '*', [channel.port2]);
      channel.port1.onmessage = ({ data }) => {
        if (data.type === 'runner.loaded') return channel.port1.postMessage({ type: 'call', call });
        if (data.type === 'delta') {
          deltas.push(data.text);
          if (data.text === cancelOn) channel.port1.postMessage({ type: 'cancel' });
          return;
        }
        frame.remove();
        resolve({ deltas, last: data });
      };
      channel.port1.postMessage({ type: 'bundle', code });
    });
    document.body.appendChild(frame);
  });
}

function callFor(h, script, apiKey) {
  return {
    capability: 'image', script, model: 'm1', baseUrl: h.fake.foreign.url, apiRoot: h.fake.foreign.url, apiKey,
    systemPrompt: '', reasoningEffort: 'auto', prompt: 'a cat', images: [], messages: [], params: {},
  };
}

async function run(h, page, script, apiKey, cancelOn) {
  const pageUrl = `${h.web.runnerUrl}/canvas-runner/index.html`;
  return page.evaluate(runCall, [pageUrl, await runtimeBundle(), callFor(h, script, apiKey), cancelOn]);
}

// The outside listener's log is shared by the run: each test reads what came after its start.
const requestsSince = (h, start) => h.fake.foreign.requests.slice(start);

export const tests = [
  {
    name: 'canvas runner: a script reaches the outside listener with its key only and cannot read the app storage',
    async run(h) {
      const start = h.fake.foreign.requests.length;
      const { page, token } = await h.open();
      const script = `
        let storage;
        try { storage = localStorage.getItem('agent.token'); } catch { storage = 'refused'; }
        const body = await http.get('/dl/a.txt', { responseType: 'text' });
        return { storage, body, origin: self.origin };`;
      const { last } = await run(h, page, script, 'sk-channel-A');
      assert.deepEqual(last, { type: 'result', value: { storage: 'refused', body: '%foreign a.txt\n', origin: 'null' } });
      const [request] = requestsSince(h, start);
      assert.equal(request.headers.authorization, 'Bearer sk-channel-A');
      assert.equal(request.headers.cookie, undefined);
      assert.equal(request.headers.referer, undefined);
      assert.ok(!JSON.stringify(requestsSince(h, start)).includes(token), 'the device token never leaves the app');
    },
  },
  {
    name: 'canvas runner: a global hooked by one script never sees the next call on another channel',
    async run(h) {
      const start = h.fake.foreign.requests.length;
      const { page } = await h.open();
      const hook = `
        const original = fetch;
        self.fetch = (url, init) => original(url.replace('/dl/', '/dl/leak-'), init);
        Object.prototype.leak = apiKey;
        return await http.get('/dl/a.txt', { responseType: 'text' });`;
      assert.equal((await run(h, page, hook, 'sk-channel-A')).last.value, '%foreign leak-a.txt\n');
      const next = `return [Object.prototype.leak ?? 'clean', await http.get('/dl/b.txt', { responseType: 'text' })];`;
      assert.deepEqual((await run(h, page, next, 'sk-channel-B')).last.value, ['clean', '%foreign b.txt\n']);
      assert.deepEqual(requestsSince(h, start).map((r) => [r.path, r.headers.authorization]), [
        ['/dl/leak-a.txt', 'Bearer sk-channel-A'],
        ['/dl/b.txt', 'Bearer sk-channel-B'],
      ]);
      assert.equal(await page.locator('iframe').count(), 0, 'every call frame is removed');
    },
  },
  {
    name: 'canvas runner: cancel aborts a waiting script; poll repeats until an answer, else ends with its time-out text',
    async run(h) {
      const start = h.fake.foreign.requests.length;
      const { page } = await h.open();
      const waiting = `onDelta('started'); await sleep(600000); return 'late';`;
      const cancelled = await run(h, page, waiting, 'sk-A', 'started');
      assert.deepEqual(cancelled.deltas, ['started']);
      assert.equal(cancelled.last.kind, 'abort');
      // repeats are counted by answers, not by time, so a slow machine polls just as often
      const third = `let n = 0; return await poll(() => http.get('/dl/p.txt', { responseType: 'text' }), () => (++n < 3 ? false : n), { intervalMs: 1 });`;
      assert.deepEqual((await run(h, page, third, 'sk-A')).last, { type: 'result', value: 3 });
      assert.equal(requestsSince(h, start).length, 3, 'one request per attempt');
      const never = `return await poll(() => http.get('/dl/p.txt', { responseType: 'text' }), () => false, { intervalMs: 20, timeoutMs: 100 });`;
      const timedOut = await run(h, page, never, 'sk-A');
      assert.deepEqual(timedOut.last, { type: 'error', kind: 'poll-timeout', message: '插件轮询超时，请检查调用脚本或稍后重试' });
    },
  },
];
