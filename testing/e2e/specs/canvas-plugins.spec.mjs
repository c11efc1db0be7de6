// Node plug-ins in Chromium: an approved plug-in stored on the device starts in its own sandboxed
// frame on the runner origin when a canvas opens, registers its node type, and reaches nothing of
// the app; a stored text altered after approval never runs.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { waitFor } from '../harness.mjs';

const digest = (text) => createHash('sha256').update(text, 'utf8').digest('hex');

// setup reports, to the outside listener, what the frame could reach of the app
const probeModule = (foreign, id) => `
  const tryRead = (read) => { try { return String(read() ?? 'none'); } catch { return 'refused'; } };
  export default {
    id: '${id}',
    nodes: [{ type: '${id}-node', title: '探针' }],
    async setup() {
      const seen = {
        origin: self.origin,
        parentDocument: tryRead(() => parent.document.title),
        topAddress: tryRead(() => top.location.href),
        storage: tryRead(() => localStorage.getItem('agent.token')),
      };
      await fetch('${foreign}/dl/${id}?' + new URLSearchParams(seen));
    },
  };`;

const stored = (id, source, approvedText = source) => ({
  id, name: id, version: '1.0.0', description: '', url: `https://plugins.test/${id}.js`, source,
  enabled: true, official: false, local: false, installedAt: '2026-01-05T08:00:00.000Z', approvedDigest: digest(approvedText),
});

// a plug-in whose setup tells the outside listener it ran, so a test can wait on it
const waveModule = (foreign) => `
  export default {
    id: 'wave', name: '波形', version: '1.0.0', description: '画一段波形',
    nodes: [{ type: 'wave-node', title: '波形' }],
    async setup() { await fetch('${foreign}/dl/wave-setup'); },
  };`;

const REGISTRY = 'https://plugins.quillmar.invalid/registry';

// a plug-in that draws its node body: a count kept in the node, and a button that raises it
const counterModule = `
  export default (runtime) => ({
    id: 'counter', name: '计数', version: '1.0.0',
    nodes: [{
      type: 'counter-node', title: '计数',
      Content: (ctx) => runtime.jsx('button', { onClick: () => ctx.updateMetadata({ count: (ctx.node.metadata.count ?? 0) + 1 }) },
        '计数 ' + (ctx.node.metadata.count ?? 0) + ' · ' + ctx.theme + ' · ' + runtime.version),
    }],
  });`;
const nodeText = (page, id) => page.locator(`[data-node-id="${id}"]`).textContent();

export const tests = [
  {
    name: 'canvas plug-ins: a plug-in node body is drawn by its own sandboxed frame and changes only its node',
    async run(h) {
      ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = { 'app_state::infinite-canvas:plugin_store': JSON.stringify([stored('counter', counterModule)]) };
      putCanvases(h.fake.state, [canvasRecord('canvas-counter', '计数画布', [canvasNode('c1', 'counter-node', 0, 0, 340, 240, '计数', { count: 2, interactive: true })])]);
      const { page } = await h.open({});
      await page.locator('[data-testid="main-layout"]').waitFor();
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '计数画布' }).click();

      const frame = page.locator('[data-node-id="c1"] iframe');
      await frame.waitFor();
      assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts');
      assert.match(await frame.getAttribute('src'), /\/canvas-runner\/plugin\/node\.html$/);
      const body = page.frameLocator('[data-node-id="c1"] iframe').getByRole('button');
      await waitFor(async () => (await body.textContent().catch(() => '')).startsWith('计数 2 · '), { what: 'the body drawn from the node' });
      await body.click();
      await waitFor(() => h.fake.state.canvas.docs['canvas-counter']?.nodes?.find?.((n) => n.id === 'c1')?.metadata.count === 3, { what: 'the count saved in the node' });
      assert.match(await body.textContent(), /^计数 3 · (light|dark) · quillmar$/);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas plug-ins: install from the registry after approving its digest, switch off and on, a data: address is refused, add from 扩展节点',
    async run(h) {
      const foreign = h.fake.foreign.url;
      const module = waveModule(foreign);
      ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = {};
      putCanvases(h.fake.state, [canvasRecord('canvas-wave', '波形画布', [canvasNode('w1', 'wave-node', 0, 0, 340, 240, '波形')])]);
      // the registry and the module are answered in the browser: nothing leaves this machine
      const serve = (context) =>
        context.route(`${REGISTRY}/**`, (route) => {
          const path = new URL(route.request().url()).pathname;
          if (path.endsWith('/official-plugins.json')) {
            return route.fulfill({ contentType: 'application/json', headers: { 'access-control-allow-origin': '*' }, body: JSON.stringify({ plugins: [{ id: 'wave', name: '波形', version: '1.0.0', entry: 'wave.js' }] }) });
          }
          return route.fulfill({ contentType: 'text/javascript', headers: { 'access-control-allow-origin': '*' }, body: path.endsWith('/wave.js') ? module : '' , status: path.endsWith('/wave.js') ? 200 : 404 });
        });

      const { page } = await h.open({ beforeLoad: ({ context }) => serve(context) });
      await page.locator('[data-testid="main-layout"]').waitFor();
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '波形画布' }).click();
      await waitFor(async () => (await nodeText(page, 'w1')).includes('缺少插件'), { what: 'the node waits for its plug-in' });

      await page.getByRole('button', { name: '节点插件' }).click();
      const dialog = page.locator('[data-testid="plugin-dialog"]');
      const row = dialog.locator('[data-testid="plugin-row"][data-plugin-name="波形"]');
      await row.getByRole('button', { name: '安装' }).click();
      const approval = page.getByRole('dialog', { name: '安装插件' });
      await approval.waitFor();
      const shown = await approval.textContent();
      assert.ok(shown.includes(`${REGISTRY}/wave.js`) && shown.includes(digest(module)), 'the approval names the address and the digest of the exact text');
      assert.ok(!shown.includes('未加密'));
      await approval.getByRole('button', { name: '安装' }).click();

      await waitFor(() => h.fake.foreign.requests.some((r) => r.path === '/dl/wave-setup'), { what: 'the installed plug-in ran' });
      await waitFor(async () => !(await nodeText(page, 'w1')).includes('缺少插件'), { what: 'the node drawn by its plug-in type' });
      const storedList = () => JSON.parse(h.fake.state.appsArea.kv['infinite-canvas']['app_state::infinite-canvas:plugin_store'] ?? '[]');
      await waitFor(() => storedList().length === 1, { what: 'the record stored' });
      assert.deepEqual(storedList().map((r) => [r.id, r.official, r.enabled, r.approvedDigest]), [['wave', true, true, digest(module)]]);

      const toggle = row.getByRole('switch');
      await toggle.click();
      await waitFor(async () => (await nodeText(page, 'w1')).includes('缺少插件'), { what: 'a switched-off plug-in leaves its node waiting' });
      await waitFor(() => storedList()[0].enabled === false, { what: 'stored as switched off' });
      await toggle.click();
      await waitFor(async () => !(await nodeText(page, 'w1')).includes('缺少插件'), { what: 'switched on again without a new approval' });

      await dialog.getByRole('tab', { name: '第三方插件' }).click();
      await dialog.getByPlaceholder('输入插件 JS 文件 URL，例如 https://.../plugin.js').fill('data:text/javascript,export default 1');
      await dialog.getByRole('button', { name: '安装', exact: true }).click();
      await page.getByText('安装失败：插件地址只能是 http 或 https').waitFor();
      assert.equal(await page.getByRole('dialog', { name: '安装插件' }).count(), 0, 'a refused address asks nothing');

      await page.keyboard.press('Escape');
      await dialog.waitFor({ state: 'detached' });
      await page.locator('[data-testid="canvas-toolbar"]').getByRole('button', { name: '扩展节点' }).click();
      await page.getByRole('menu', { name: '扩展节点' }).getByRole('menuitem', { name: '波形' }).click();
      await waitFor(async () => (await page.locator('[data-node-id]').count()) === 2, { what: 'a plug-in node added from 扩展节点' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas plug-ins: an approved plug-in runs in its runner frame, registers its node and cannot reach the app; an altered one never runs',
    async run(h) {
      const foreign = h.fake.foreign.url;
      const start = h.fake.foreign.requests.length;
      const approved = probeModule(foreign, 'probe');
      const altered = probeModule(foreign, 'altered');
      const list = [stored('probe', approved), stored('altered', altered, `${altered}\n// as approved`)];
      ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = { 'app_state::infinite-canvas:plugin_store': JSON.stringify(list) };
      putCanvases(h.fake.state, [canvasRecord('canvas-plugins', '插件画布', [canvasNode('p1', 'probe-node', 0, 0, 340, 240, '探针')])]);

      const { page, token } = await h.open({});
      await page.locator('[data-testid="main-layout"]').waitFor();
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '插件画布' }).click();

      await waitFor(() => h.fake.foreign.requests.slice(start).some((r) => r.path === '/dl/probe'), { what: 'the plug-in setup ran' });
      const probe = h.fake.foreign.requests.slice(start).find((r) => r.path === '/dl/probe');
      assert.deepEqual(Object.fromEntries(new URLSearchParams(probe.query)), { origin: 'null', parentDocument: 'refused', topAddress: 'refused', storage: 'refused' });
      assert.equal(probe.headers.referer, undefined);
      assert.ok(!JSON.stringify(probe.headers).includes(token), 'no device token reaches the plug-in');

      const frame = page.locator('iframe[src*="/canvas-runner/"]');
      assert.equal(await frame.count(), 1, 'one host frame: the altered plug-in got none');
      assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts');
      assert.match(await frame.getAttribute('src'), /\/canvas-runner\/plugin\/host\.html$/);
      await waitFor(async () => !(await page.locator('[data-node-id="p1"]').textContent()).includes('缺少插件'), { what: 'the plug-in node type known' });
      assert.ok(!h.fake.foreign.requests.slice(start).some((r) => r.path === '/dl/altered'), 'the altered text never ran');
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
