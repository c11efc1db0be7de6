// A node plug-in in the real pollux under Xvfb: installed from the fake's outside listener after
// its digest is approved, it draws its node body inside a sandboxed frame of the canvas runner
// host, under that host's own policy, and changes its node from there, while the app page keeps
// its policy as served.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { after, before, test } from 'node:test';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';
import { clickButton, openCanvasLink } from './canvasSteps.mjs';

const binary = process.env.POLLUX_BINARY;
const MODULE_PATH = '/plugins/badge.js';
const BODY_FRAME = 'pollux://canvas-runner/canvas-runner/plugin/node.html';
let stage, driver, fake;

// The body tells the outside listener, once it is in the document, where it was drawn and under
// which policy (an inline script it adds is refused, and the refusal names the policy), and marks
// its node through the frame's port.
const badgeModule = (outside) => `
  const report = (element, ctx) => {
    if (!element || report.sent) return;
    report.sent = true;
    ctx.updateMetadata({ drawnIn: location.href });
    document.addEventListener('securitypolicyviolation', (event) => {
      const seen = new URLSearchParams({
        href: location.href, origin: self.origin, text: element.textContent,
        connected: String(element.isConnected), policy: event.originalPolicy,
      });
      fetch('${outside}/dl/badge-drawn?' + seen);
    }, { once: true });
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.appendChild(script);
  };
  export default (runtime) => ({
    id: 'badge', name: '徽章', version: '1.0.0', description: '画一枚徽章',
    nodes: [{ type: 'badge-node', title: '徽章', Content: (ctx) => runtime.jsx('p', { ref: (element) => report(element, ctx) }, '徽章 ' + ctx.node.metadata.label) }],
  });`;

// The policy the app page is served with: the header cannot be read by page script, so it is read
// from the refusal of an inline script.
function appPagePolicy() {
  return driver.executeAsync(`function (done) {
    document.addEventListener('securitypolicyviolation', function seen(e) {
      if (e.originalPolicy.indexOf('script-src') < 0) return;
      document.removeEventListener('securitypolicyviolation', seen);
      done(e.originalPolicy);
    });
    var s = document.createElement('script');
    s.textContent = 'window.appInlineRan = true;';
    document.body.appendChild(s);
  }`);
}

const scriptSources = (policy) => policy.split(';').map((d) => d.trim()).find((d) => d.startsWith('script-src')) ?? '';

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-canvas-plugin-');
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(async () => {
  await stage?.stop();
});

test('an approved plug-in from the outside listener draws its node in a canvas-runner frame; the app policy stays', { timeout: 150000 }, async () => {
  const moduleUrl = `${fake.foreign.url}${MODULE_PATH}`;
  const moduleText = badgeModule(fake.foreign.url);
  fake.foreign.publish(MODULE_PATH, moduleText);
  const apps = (fake.state.appsArea ??= defaultAppsData());
  apps.kv = { ...apps.kv, 'infinite-canvas': {} };
  putCanvases(fake.state, [canvasRecord('canvas-badge', '徽章画布', [canvasNode('b1', 'badge-node', 0, 0, 340, 240, '徽章', { label: '七号' })])]);
  const policyBefore = await appPagePolicy();

  await openCanvasLink(driver, '徽章画布');
  await untilInPage(driver, 'var n = document.querySelector(\'[data-node-id="b1"]\'); return !!n && n.textContent.indexOf("缺少插件") >= 0;', 'the node waiting for its plug-in');

  await until(() => clickButton(driver, '节点插件'), 'the plug-in button');
  await until(() => clickButton(driver, '第三方插件', '[data-testid=plugin-dialog]'), 'the third-party tab');
  // a React-controlled field takes a value through the native setter and an input event
  await until(
    () =>
      driver.execute(
        `var field = document.querySelector('[data-testid=plugin-dialog] input[placeholder^="输入插件 JS 文件 URL"]');
         if (!field) return false;
         Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, arguments[0]);
         field.dispatchEvent(new Event('input', { bubbles: true }));
         return true;`,
        [moduleUrl],
      ),
    'the address field',
  );
  await until(() => clickButton(driver, '安装', '[data-testid=plugin-dialog] form'), 'the install button');

  const asked = await untilInPage(
    driver,
    'var d = document.querySelector("[data-testid=dialog]"); return d && d.textContent.indexOf("安装插件") >= 0 && d.textContent;',
    'the approval question',
  );
  const digest = createHash('sha256').update(moduleText, 'utf8').digest('hex');
  assert.ok(asked.includes(moduleUrl) && asked.includes(digest), `the approval names the address and the digest: ${asked}`);
  assert.ok(!asked.includes('未加密'), 'a loopback address is not flagged');
  await until(() => clickButton(driver, '安装', '[data-testid=dialog]'), 'the approval');

  const drawn = await until(() => fake.foreign.requests.find((r) => r.path === '/dl/badge-drawn'), 'the body drawn in its frame', 60000);
  const seen = Object.fromEntries(new URLSearchParams(drawn.query));
  assert.equal(seen.href, BODY_FRAME);
  assert.deepEqual([seen.origin, seen.text, seen.connected], ['null', '徽章 七号', 'true']);
  const runnerScripts = scriptSources(seen.policy);
  assert.match(runnerScripts, /^script-src 'self' 'unsafe-eval' blob:( 'sha256-[A-Za-z0-9+/]{43}=')+$/);

  const frame = await driver.execute(
    `var f = document.querySelector('[data-node-id="b1"] iframe');
     return f && { src: f.src, sandbox: f.getAttribute('sandbox') };`,
  );
  assert.deepEqual(frame, { src: BODY_FRAME, sandbox: 'allow-scripts' });
  const saved = await until(() => fake.state.canvas.docs['canvas-badge'].nodes.find((n) => n.metadata.drawnIn), 'the node marked by its body');
  assert.deepEqual([saved.id, saved.metadata.drawnIn, saved.metadata.label], ['b1', BODY_FRAME, '七号']);
  const stored = JSON.parse(fake.state.appsArea.kv['infinite-canvas']['app_state::infinite-canvas:plugin_store']);
  assert.deepEqual(stored.map((r) => [r.id, r.url, r.enabled, r.approvedDigest]), [['badge', moduleUrl, true, digest]]);

  const policyAfter = await appPagePolicy();
  assert.equal(policyAfter, policyBefore);
  assert.match(scriptSources(policyAfter), /^script-src 'self'( 'sha256-[A-Za-z0-9+/]{43}=')+$/);
  assert.equal(await driver.execute('return window.appInlineRan === undefined;'), true);
});
