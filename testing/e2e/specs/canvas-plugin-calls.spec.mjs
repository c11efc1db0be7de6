// Plug-in node bodies calling the app in Chromium: a picture through the fake provider (the key
// stays in the app: every message the frame receives is recorded and searched), the plug-in's
// own storage, an event heard by another node's frame, canvas operations answered at once, and frames only for
// nodes on screen.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { canvasNode, canvasRecord, TINY_PNG } from '@quillmar/fake-device/demo/canvas.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { openCanvas, PANEL_CLOSED } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const digest = (text) => createHash('sha256').update(text, 'utf8').digest('hex');

const painterModule = `
  export default (runtime) => ({
    id: 'painter', name: '画师', version: '1.0.0',
    nodes: [{
      type: 'painter-node', title: '画师',
      Content: (ctx) => {
        runtime.React.useEffect(() => ctx.on('painted', (count) => ctx.updateMetadata({ heard: count })), []);
        const paint = async () => {
          try {
            const { images } = await ctx.ai.generateImage('一只猫', { count: 1 });
            await ctx.storage.set('last', images.length);
            const kept = await ctx.storage.get('last');
            ctx.updateMetadata({ painted: images.length, kept, picture: images[0].slice(0, 22) });
            ctx.emit('painted', images.length);
            // the new canvas comes back at once, the added node with the id the app gives it
            const after = ctx.applyOps([{ type: 'add_node', nodeType: 'text', x: 0, y: 520, metadata: { content: '画好了' } }]);
            const added = after.nodes.find((n) => n.metadata.content === '画好了');
            ctx.updateMetadata({ added: added ? added.id : 'none', seen: ctx.getNodes().length });
          } catch (error) {
            ctx.updateMetadata({ failed: String(error && error.message || error) });
          }
        };
        const film = async () => {
          try {
            const video = await ctx.ai.generateVideo('海浪', { seconds: 4 });
            ctx.updateMetadata({ video: { address: video.url.slice(0, 5), mimeType: video.mimeType } });
          } catch (error) {
            ctx.updateMetadata({ failed: String(error && error.message || error) });
          }
        };
        return runtime.jsx('div', null,
          runtime.jsx('button', { onClick: paint }, '画'),
          runtime.jsx('button', { onClick: film }, '拍'),
          runtime.jsx('span', { 'data-default': ctx.ai.defaultModel('image') }, '画 ' + (ctx.node.metadata.painted ?? 0)),
          runtime.jsx('output', null, ctx.getNodes().length + ' 个节点 · 上游 ' + ctx.getUpstream().map((n) => n.title).join('、')));
      },
    }],
  });`;

const stored = (id, source) => ({
  id, name: id, version: '1.0.0', description: '', url: `https://plugins.test/${id}.js`, source,
  enabled: true, official: false, local: false, installedAt: '2026-01-05T08:00:00.000Z', approvedDigest: digest(source),
});

// every message a runner frame receives on its ports, as text
const recordFrameMessages = ({ context }) =>
  context.addInitScript(() => {
    if (!location.pathname.includes('/canvas-runner/')) return;
    const seen = (globalThis.__frameMessages = []);
    const text = (data) => {
      try {
        return JSON.stringify(data, (_key, value) => (value instanceof Blob ? `[blob ${value.type}]` : value));
      } catch {
        return String(data);
      }
    };
    const own = Object.getOwnPropertyDescriptor(MessagePort.prototype, 'onmessage');
    Object.defineProperty(MessagePort.prototype, 'onmessage', {
      configurable: true,
      get() {
        return own.get.call(this);
      },
      set(handler) {
        own.set.call(this, typeof handler === 'function' ? (event) => (seen.push(text(event.data)), handler.call(this, event)) : handler);
      },
    });
    window.addEventListener('message', (event) => seen.push(text(event.data)), true);
  });

const saved = (h, id) => h.fake.state.canvas.docs['canvas-painter']?.nodes?.find?.((n) => n.id === id);

export const tests = [
  {
    name: 'canvas plug-in calls: a picture through the app with the key kept out of the frame, storage, events to other frames, operations, frames only on screen',
    async run(h) {
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      ((h.fake.state.appsArea ??= {}).kv ??= {})['infinite-canvas'] = { 'app_state::infinite-canvas:plugin_store': JSON.stringify([stored('painter', painterModule)]) };
      const record = canvasRecord('canvas-painter', '画师画布', [
        canvasNode('p1', 'painter-node', 0, 0, 340, 240, '画师一', { interactive: true }),
        canvasNode('p2', 'painter-node', 400, 0, 340, 240, '画师二', { interactive: true }),
        canvasNode('off', 'painter-node', 1700, 0, 340, 240, '画面外'),
      ], [{ id: 'p1-p2', fromNodeId: 'p1', toNodeId: 'p2' }]);
      const { page, token } = await openCanvas(h, record, {
        configured: true,
        beforeLoad: async (args) => {
          await PANEL_CLOSED(args);
          await recordFrameMessages(args);
        },
      });
      h.fake.script({ method: 'POST', path: '/v1/images/generations', reply: { json: { data: [{ b64_json: TINY_PNG.split(',')[1] }] } } });

      const body = page.frameLocator('[data-node-id="p1"] iframe');
      await body.getByRole('button', { name: '画' }).waitFor();
      await page.frameLocator('[data-node-id="p2"] iframe').getByRole('button', { name: '画' }).waitFor();
      assert.ok(await page.locator('[data-node-id="off"]').count(), 'the node off screen is drawn by the board');
      assert.equal(await page.locator('[data-node-id="off"] iframe').count(), 0, 'but has no frame');
      assert.notEqual(await body.locator('[data-default]').getAttribute('data-default'), '', 'the default model answers at once');

      await body.getByRole('button', { name: '画' }).click();
      await waitFor(() => saved(h, 'p1')?.metadata.painted === 1 || saved(h, 'p1')?.metadata.failed, { what: 'the picture in the node' });
      assert.deepEqual(
        [saved(h, 'p1').metadata.failed, saved(h, 'p1').metadata.kept, saved(h, 'p1').metadata.picture],
        [undefined, 1, 'data:image/png;base64,'],
      );
      await waitFor(() => saved(h, 'p2')?.metadata.heard === 1, { what: 'the other node heard the event' });
      await waitFor(() => saved(h, 'p1')?.metadata.added, { what: 'the operation answered in the frame' });
      assert.equal(saved(h, 'p1').metadata.seen, 4, 'the frame\'s own readers see the added node at once');
      await waitFor(() => saved(h, saved(h, 'p1').metadata.added)?.metadata.content === '画好了', { what: 'the same node on the canvas' });
      await waitFor(async () => (await body.locator('span').textContent()) === '画 1', { what: 'the pushed node drawn' });
      const other = page.frameLocator('[data-node-id="p2"] iframe').locator('output');
      await waitFor(async () => (await other.textContent()) === '4 个节点 · 上游 画师一', { what: 'the other frame\'s mirror with the added node' });

      // a video comes over as its bytes, and the frame opens it from its own object address
      h.fake.script({ method: 'POST', path: '/v1/videos', reply: { json: { id: 'vid-1', status: 'queued' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1', reply: { json: { id: 'vid-1', status: 'completed' } } });
      h.fake.script({ method: 'GET', path: '/v1/videos/vid-1/content', reply: { headers: { 'Content-Type': 'video/mp4' }, bodyBase64: Buffer.from('fake-mp4').toString('base64') } });
      await body.getByRole('button', { name: '拍' }).click();
      await waitFor(() => saved(h, 'p1')?.metadata.video || saved(h, 'p1')?.metadata.failed, { what: 'the video in the node' });
      assert.deepEqual([saved(h, 'p1').metadata.failed, saved(h, 'p1').metadata.video], [undefined, { address: 'blob:', mimeType: 'video/mp4' }]);

      const generation = h.fake.requests().find((r) => r.path === '/v1/images/generations');
      assert.ok(generation.headers.some(([name, value]) => name.toLowerCase() === 'authorization' && value === 'Bearer k-test'), 'the app sent the key');
      const frame = page.frames().find((f) => f.url().includes('/canvas-runner/plugin/node.html') && f.parentFrame() && f !== page.mainFrame());
      const messages = await Promise.all(
        page.frames().filter((f) => f.url().includes('/canvas-runner/')).map((f) => f.evaluate(() => globalThis.__frameMessages ?? [])),
      );
      const all = messages.flat();
      assert.ok(frame && all.some((m) => m.includes('"images":["data:image/png;base64,')) && all.some((m) => m.includes('[blob video/mp4]')), 'the frames\' messages were recorded');
      assert.ok(!all.some((m) => m.includes('k-test') || m.includes(token)), 'no frame ever received the key or the device token');

      // zoomed out, the node comes on screen and gets its frame
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      await page.mouse.move(board.x + 300, board.y + 100);
      await waitFor(async () => {
        await page.mouse.wheel(0, 200);
        return (await page.locator('[data-node-id="off"] iframe').count()) === 1;
      }, { what: 'a frame for the node now on screen', interval: 400 });
      await page.frameLocator('[data-node-id="off"] iframe').getByRole('button', { name: '画' }).waitFor();
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
