// The runner origin of the browser build: the static server's second port serves the runner
// pages, each prefix with its own policy, to sandboxed frames of the app page.
import assert from 'node:assert/strict';

const PROBE_BUNDLE = `export const start = (port) => {
  port.onmessage = async (event) => {
    const out = { origin: self.origin, evaluated: new Function('return 6 * 7')() };
    try { out.storage = String(localStorage.length); } catch { out.storage = 'refused'; }
    try { out.fetched = await (await fetch(event.data.outside)).text(); } catch { out.fetched = 'refused'; }
    port.postMessage(out);
  };
};`;

// The app side of the protocol, as desktop/ui/runner/runnerFrame.ts speaks it.
function runInRunner([pageUrl, code, outside]) {
  return new Promise((resolve) => {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-scripts');
    frame.setAttribute('referrerpolicy', 'no-referrer');
    frame.src = pageUrl;
    const channel = new MessageChannel();
    window.addEventListener('message', function onReady(e) {
      if (e.source !== frame.contentWindow || e.data?.type !== 'runner.ready') return;
      window.removeEventListener('message', onReady);
      frame.contentWindow.postMessage({ type: 'port' }, '*', [channel.port2]);
      channel.port1.onmessage = (m) => {
        if (m.data.type === 'runner.loaded') return channel.port1.postMessage({ outside });
        frame.remove();
        resolve(m.data);
      };
      channel.port1.postMessage({ type: 'bundle', code });
    });
    document.body.appendChild(frame);
  });
}

export const tests = [
  {
    name: 'runner: the second port runs canvas bundles with eval and http(s), apart from the app',
    async run(h) {
      assert.equal(Number(new URL(h.web.runnerUrl).port), Number(new URL(h.web.url).port) + 1);
      const { page } = await h.open();
      const outside = `${h.fake.foreign.url}/dl/ping.txt`;
      const probe = await page.evaluate(runInRunner, [`${h.web.runnerUrl}/canvas-runner/index.html`, PROBE_BUNDLE, outside]);
      assert.deepEqual(probe, { origin: 'null', evaluated: 42, storage: 'refused', fetched: '%foreign ping.txt\n' });
      const seen = h.fake.foreign.requests.filter((r) => r.path === '/dl/ping.txt');
      assert.equal(seen.length, 1);
      assert.equal(seen[0].headers.referer, undefined);
    },
  },
  {
    name: 'runner: the second port serves only runner pages, with their own policies',
    async run(h) {
      const canvas = await fetch(`${h.web.runnerUrl}/canvas-runner/`);
      assert.equal(canvas.status, 200);
      const policy = canvas.headers.get('content-security-policy');
      assert.match(policy, /^default-src 'none'; script-src 'self' 'unsafe-eval' blob: 'sha256-[^']+'; /);
      assert.match(policy, /connect-src http: https:/);
      assert.equal(canvas.headers.get('access-control-allow-origin'), null);
      assert.match((await fetch(`${h.web.runnerUrl}/runner/`)).headers.get('content-security-policy'), /connect-src 'none'/);
      for (const path of ['/', '/index.html', '/canvas-runner/missing']) {
        assert.equal((await fetch(`${h.web.runnerUrl}${path}`)).status, 404, path);
      }
      // the app's own port never serves a runner page
      assert.doesNotMatch(await (await fetch(`${h.web.url}/canvas-runner/`)).text(), /runner\.ready/);
    },
  },
];
