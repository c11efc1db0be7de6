// Plug-in nodes beyond their body: tool-bar items computed in the plug-in's host frame and run
// there with their node's connections and neighbours, the 移动/交互 toggle that lets the body take input, the `Panel` dialog in a frame of its
// own (sized by it, closed by its close callback and by Escape inside it), and the plug-in's
// clean-up when it is switched off. The module is installed from the fake's outside listener.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { canvasNode, canvasRecord, putCanvases, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { openCanvas, PANEL_CLOSED } from '../canvasKit.mjs';
import { seedStorage, waitFor } from '../harness.mjs';

const digest = (text) => createHash('sha256').update(text, 'utf8').digest('hex');
const stored = (id, source) => ({
  id, name: id, version: '1.0.0', description: '', url: `https://plugins.test/${id}.js`, source,
  enabled: true, official: false, local: false, installedAt: '2026-01-05T08:00:00.000Z', approvedDigest: digest(source),
});
const storePlugins = (h, list) => {
  ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = { 'app_state::infinite-canvas:plugin_store': JSON.stringify(list) };
};

// drawn with the built-in prompt panel: an image run lands in the node itself
const paintModule = `
  export default {
    id: 'paint', name: '画框',
    nodes: [{ type: 'paint-node', title: '画框', useBuiltinPanel: { mode: 'image', writeBackToSelf: true, promptPrefix: '全景图,' } }],
  };`;

const dialModule = (foreign) => `
  export default (runtime) => ({
    id: 'dial', name: '旋钮', version: '1.0.0',
    css: '.dial-panel { padding: 6px; }',
    setup() { return () => fetch('${foreign}/dl/dial-cleanup'); },
    nodes: [{
      type: 'dial-node', title: '旋钮', interactionToggle: true, defaultMetadata: { turns: 0 },
      resource: (node) => ({ kind: 'text', text: '转了 ' + node.metadata.turns + ' 圈' }),
      keepAspectRatio: (node) => node.metadata.turns > 0,
      toolbar: (ctx) => [
        { id: 'turn', label: '转动', title: '转一圈', icon: '⟳', active: ctx.node.metadata.turns > 0,
          onClick: () => ctx.updateMetadata({
            turns: ctx.node.metadata.turns + 1,
            joined: ctx.getConnections().length + ' 连线 · 上游 ' + ctx.getUpstream().map((n) => n.title).join('、') + ' · 下游 ' + ctx.getDownstream().length,
          }) },
        { id: 'settings', label: '设置', icon: '⚙', onClick: () => ctx.openPanel() },
      ],
      Content: (ctx) => runtime.jsx('button', { onClick: () => ctx.updateMetadata({ turns: ctx.node.metadata.turns + 10 }) }, '圈数 ' + ctx.node.metadata.turns),
      Panel: (ctx) => runtime.jsx('div', { className: 'dial-panel', style: { height: '180px' } },
        runtime.jsx('button', { onClick: ctx.close }, '关闭面板'), '面板 ' + ctx.node.metadata.turns),
    }],
  });`;

// Escape's key-down closes the dialog and removes the focused frame with it, so the key-up goes
// to the page only after that: sent into a frame being removed, it can wait for ever.
async function closeByEscape(page, panel) {
  await page.keyboard.down('Escape');
  await panel.waitFor({ state: 'detached' });
  await page.keyboard.up('Escape');
}

export const tests = [
  {
    name: 'canvas plug-in panels: host-frame tool-bar items, the 移动/交互 toggle, a Panel closed by Escape, clean-up on switching off',
    async run(h) {
      const foreign = h.fake.foreign.url;
      h.fake.foreign.publish('/plugins/dial.js', dialModule(foreign));
      ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = {};
      putCanvases(h.fake.state, [canvasRecord('canvas-dial', '旋钮画布', [
        canvasNode('d1', 'dial-node', 0, 0, 340, 240, '旋钮', { turns: 0 }),
        canvasNode('src', 'text', -700, 0, 340, 240, '来源', { content: '' }),
      ], [{ id: 'src-d1', fromNodeId: 'src', toNodeId: 'd1' }])]);
      const turns = () => h.fake.state.canvas.docs['canvas-dial']?.nodes?.find?.((n) => n.id === 'd1')?.metadata.turns;

      // in the dark theme: what the plug-in leaves unstyled must stay readable
      const { page } = await h.open({ beforeLoad: seedStorage({ 'agent.theme': 'dark', 'agent.theme.manual': '1' }) });
      await page.locator('[data-testid="main-layout"]').waitFor();
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '旋钮画布' }).click();
      const box = page.locator('[data-node-id="d1"]');
      await waitFor(async () => (await box.textContent()).includes('缺少插件'), { what: 'the node waits for its plug-in' });

      await page.getByRole('button', { name: '节点插件' }).click();
      const plugins = page.locator('[data-testid="plugin-dialog"]');
      await plugins.getByRole('tab', { name: '第三方插件' }).click();
      await plugins.getByPlaceholder('输入插件 JS 文件 URL，例如 https://.../plugin.js').fill(`${foreign}/plugins/dial.js`);
      await plugins.getByRole('button', { name: '安装', exact: true }).click();
      await page.getByRole('dialog', { name: '安装插件' }).getByRole('button', { name: '安装' }).click();
      await page.getByText('已安装插件 旋钮').waitFor();
      await page.keyboard.press('Escape');
      await plugins.waitFor({ state: 'detached' });

      // a click selects the node and opens its Panel, drawn in a frame of its own and sized by it
      await box.locator('[data-testid="plugin-body"] iframe').waitFor();
      await box.click();
      const panel = page.locator('[data-testid="plugin-panel"]');
      const panelFrame = panel.locator('iframe');
      await panelFrame.waitFor();
      assert.equal(await panelFrame.getAttribute('sandbox'), 'allow-scripts');
      const inPanel = page.frameLocator('[data-testid="plugin-panel"] iframe');
      await inPanel.getByText('面板 0').waitFor();
      await waitFor(async () => Math.abs((await panelFrame.boundingBox()).height - 180 - 6 * 2 - 8 * 2) <= 2, { what: 'the dialog fits the panel content' });
      assert.equal(await inPanel.locator('style#canvas-plugin-style-dial[data-canvas-plugin-style="true"]').count(), 1, 'the plug-in CSS lands in its own frame');
      assert.equal(await page.locator('#canvas-plugin-style-dial').count(), 0, 'and never in the app page');
      assert.equal(await inPanel.locator('html').evaluate((root) => getComputedStyle(root).color), 'rgb(245, 245, 245)', 'light text on the dark dialog');
      await inPanel.getByText('面板 0').click();
      await closeByEscape(page, panel);

      // the tool-bar items come from the host frame; a click runs there and changes the node
      const bar = page.locator('[data-testid="node-toolbar"]');
      const turn = bar.locator('[data-tool="turn"]');
      await turn.waitFor();
      assert.equal(await turn.getAttribute('aria-pressed'), 'false');
      assert.equal((await turn.textContent()).trim(), '⟳转动');
      await turn.click();
      await waitFor(() => turns() === 1, { what: 'the item handler updated the node on the device' });
      const dial = () => h.fake.state.canvas.docs['canvas-dial'].nodes.find((n) => n.id === 'd1');
      assert.equal(dial().metadata.joined, '1 连线 · 上游 来源 · 下游 0', 'the handler read the node\'s connections and neighbours');
      await waitFor(async () => (await turn.getAttribute('aria-pressed')) === 'true', { what: 'the item recomputed as active' });

      // the recomputed aspect lock holds while a corner is dragged
      const corner = await box.locator('[data-resize="nw"]').boundingBox();
      const from = { x: corner.x + corner.width / 2, y: corner.y + corner.height / 2 };
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(from.x - 85, from.y - 5, { steps: 8 });
      await page.mouse.up();
      const saved = () => h.fake.state.canvas.docs['canvas-dial'].nodes.find((n) => n.id === 'd1');
      const size = () => [Math.round(saved().width), Math.round(saved().height)];
      await waitFor(() => size()[0] !== 340, { what: 'resized' });
      assert.deepEqual(size(), [425, 300]);

      // move mode: a cover takes the pointer; 交互 removes it and the body takes clicks
      const toggle = bar.locator('[data-tool="node-interaction-toggle"]');
      assert.equal((await toggle.textContent()).trim(), '移动');
      assert.equal(await toggle.getAttribute('title'), '当前:可移动。点击切到「交互」——可操作节点内容(如转动全景)');
      assert.equal(await box.locator('[data-testid="plugin-body-cover"]').count(), 1);
      await toggle.click();
      await waitFor(async () => (await toggle.textContent()).trim() === '交互', { what: 'the toggle switched' });
      assert.equal(await toggle.getAttribute('title'), '当前:交互中。点击切回「移动」——拖动可移动节点');
      assert.equal(await box.locator('[data-testid="plugin-body-cover"]').count(), 0);
      await page.frameLocator('[data-node-id="d1"] iframe').getByRole('button', { name: '圈数 1' }).click();
      await waitFor(() => turns() === 11, { what: 'the body took the click' });
      // a double-click inside the body is forwarded; with no handler of its own the Panel opens
      await page.frameLocator('[data-node-id="d1"] iframe').getByRole('button', { name: '圈数 11' }).dblclick();
      await inPanel.getByText('面板 31').waitFor();
      await inPanel.getByText('面板 31').click();
      await closeByEscape(page, panel);
      await toggle.click();
      await box.locator('[data-testid="plugin-body-cover"]').waitFor();
      await waitFor(() => saved().metadata.interactive === false, { what: 'the mode stored in the node' });

      // an item may open the Panel; its own close callback closes it
      await bar.locator('[data-tool="settings"]').click();
      await inPanel.getByText('面板 31').waitFor();
      // clicked from inside the frame: a pointer click's frame would be removed under it
      await inPanel.getByRole('button', { name: '关闭面板' }).evaluate((button) => button.click());
      await panel.waitFor({ state: 'detached' });

      // switching the plug-in off runs its clean-up in its frame and leaves the node waiting
      await page.getByRole('button', { name: '节点插件' }).click();
      await plugins.getByRole('tab', { name: '第三方插件' }).click();
      await plugins.locator('[data-testid="plugin-row"][data-plugin-name="旋钮"]').getByRole('switch').click();
      await waitFor(() => h.fake.foreign.requests.some((r) => r.path === '/dl/dial-cleanup'), { what: 'the clean-up ran' });
      await waitFor(async () => (await box.textContent()).includes('缺少插件'), { what: 'the node waits again' });
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas plug-in panels: a type with the built-in panel generates into its own node with its prefix',
    async run(h) {
      storePlugins(h, [stored('paint', paintModule)]);
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      const record = canvasRecord('canvas-paint', '画框画布', [canvasNode('f1', 'paint-node', -300, -150, 340, 240, '画框')]);
      const { page } = await openCanvas(h, record, { configured: true, beforeLoad: PANEL_CLOSED });
      const box = page.locator('[data-node-id="f1"]');
      await waitFor(async () => !(await box.textContent()).includes('缺少插件'), { what: 'the plug-in type known' });
      const bar = page.locator('[data-testid="execution-bar"]');
      const saved = () => h.fake.state.canvas.docs['canvas-paint'].nodes.find((n) => n.id === 'f1');

      // a click opens the built-in panel, in image mode
      await box.click();
      await bar.waitFor();
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } }, times: 1 });
      await bar.locator('[data-testid="composer-field"]').click();
      await page.keyboard.type('海边');
      await bar.getByRole('button', { name: '生成', exact: true }).click();
      await waitFor(() => saved()?.metadata.status === 'success', { what: 'the picture written into the plug-in node' });
      assert.equal(saved().type, 'paint-node');
      assert.match(saved().metadata.storageKey, /^file:/);
      assert.equal(saved().metadata.prompt, '海边');
      const request = h.fake.requests().find((r) => r.path === '/v1/images/generations');
      assert.equal(JSON.parse(request.body).prompt, '全景图,海边');
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
