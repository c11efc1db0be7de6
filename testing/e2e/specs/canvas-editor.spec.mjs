// The canvas editor in Chromium: a seeded canvas opened from the content-creation tab, edited with
// pointer, wheel and keyboard, and saved back to the fake device.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { canvasNode, canvasRecord, putCanvases, showcaseCanvas } from '@quillmar/fake-device/demo/canvas.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

async function openCanvas(h, record, options = {}) {
  putCanvases(h.fake.state, [record]);
  const opened = await h.open(options);
  const { page } = opened;
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="image"]').click();
  await page.locator('[data-testid="canvas-links"] button', { hasText: record.title }).click();
  await visible(page, '[data-testid="canvas-board"] [data-node-id]');
  return opened;
}

const nodeBox = (page, id) => page.locator(`[data-node-id="${id}"]`);
const boxOf = async (page, id) => nodeBox(page, id).boundingBox();
const centreOf = async (page, id) => {
  const box = await boxOf(page, id);
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
};
const selectedIds = (page) => page.locator('[data-selected]').evaluateAll((els) => els.map((e) => e.dataset.nodeId).sort());
const worldTransform = (page) => page.locator('[data-testid="canvas-world"]').evaluate((e) => e.style.transform);
const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const puts = (h, id) => h.fake.requests().filter((r) => r.method === 'PUT' && r.path === `/api/canvas/${id}`);

async function drag(page, from, to, { steps = 8, button = 'left' } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down({ button });
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up({ button });
}

function editingCanvas() {
  return canvasRecord('canvas-edit', '编辑画布', [
    canvasNode('group-1', 'group', 0, -300, 500, 400, '组'),
    canvasNode('a', 'text', -500, -300, 340, 240, 'A', { content: 'alpha', status: 'success' }),
    canvasNode('b', 'image', -500, 20, 340, 240, 'B'),
  ]);
}

export const tests = [
  {
    name: 'canvas editor: wheel zooms about the pointer, Space and the middle button pan, the marquee selects',
    async run(h) {
      const { page } = await openCanvas(h, editingCanvas());
      const before = await centreOf(page, 'a');
      await page.mouse.move(before.x, before.y);
      await page.mouse.wheel(0, -100);
      await waitFor(async () => (await worldTransform(page)).includes('scale(1.1)'), { what: 'zoomed in by 1.1' });
      const after = await centreOf(page, 'a');
      assert.ok(Math.abs(after.x - before.x) < 1 && Math.abs(after.y - before.y) < 1, 'the point under the pointer stays');

      const start = await boxOf(page, 'a');
      const board = await page.locator('[data-testid="canvas-board"]').boundingBox();
      const empty = { x: board.x + board.width / 2, y: board.y + 40 };
      await page.keyboard.down(' ');
      await drag(page, empty, { x: empty.x - 100, y: empty.y - 50 });
      await page.keyboard.up(' ');
      await waitFor(async () => Math.round((await boxOf(page, 'a')).x) === Math.round(start.x - 100), { what: 'Space pan' });
      await drag(page, empty, { x: empty.x + 50, y: empty.y }, { button: 'middle' });
      await waitFor(async () => Math.round((await boxOf(page, 'a')).x) === Math.round(start.x - 50), { what: 'middle-button pan' });

      const a = await boxOf(page, 'a');
      const b = await boxOf(page, 'b');
      await drag(page, { x: a.x + a.width + 20, y: a.y + a.height + 20 }, { x: a.x + a.width - 30, y: a.y + a.height - 30 });
      assert.deepEqual(await selectedIds(page), ['a']);
      await page.keyboard.down('Shift');
      await drag(page, { x: b.x + b.width + 20, y: b.y - 10 }, { x: b.x + b.width - 30, y: b.y + 30 });
      await page.keyboard.up('Shift');
      assert.deepEqual(await selectedIds(page), ['a', 'b']);
      await page.mouse.click(b.x + b.width + 20, b.y - 10);
      assert.deepEqual(await selectedIds(page), []);
      await page.keyboard.press('Control+a');
      assert.deepEqual(await selectedIds(page), ['a', 'b', 'group-1']);
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas editor: a drag into a group joins it inside the inset, Delete, undo and redo, and a reload keeps it',
    async run(h) {
      const { page } = await openCanvas(h, editingCanvas());
      await page.keyboard.press('Control+z');
      assert.equal(await nodeBox(page, 'a').count(), 1, 'undo right after opening does nothing');

      const a = await centreOf(page, 'a');
      const group = await boxOf(page, 'group-1');
      await drag(page, a, { x: group.x + 100, y: group.y + 150 });
      await waitFor(() => savedDoc(h, 'canvas-edit').nodes.find((n) => n.id === 'a').metadata.groupId === 'group-1', { what: 'joined and saved' });
      const joined = savedDoc(h, 'canvas-edit').nodes.find((n) => n.id === 'a');
      assert.equal(joined.position.x, 24, 'shifted 24 inside the left edge');
      assert.ok(puts(h, 'canvas-edit').length > 0);

      const bCentre = await centreOf(page, 'b');
      await page.mouse.click(bCentre.x, bCentre.y);
      assert.deepEqual(await selectedIds(page), ['b']);
      await page.keyboard.press('Delete');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 0, { what: 'deleted' });
      await page.keyboard.press('Control+z');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 1, { what: 'undone' });
      await page.keyboard.press('Control+Shift+z');
      await waitFor(async () => (await nodeBox(page, 'b').count()) === 0, { what: 'redone' });
      await waitFor(() => !savedDoc(h, 'canvas-edit').nodes.some((n) => n.id === 'b'), { what: 'delete saved' });

      await page.reload();
      await visible(page, '[data-testid="main-layout"]');
      await page.locator('[data-nav="image"]').click();
      await page.locator('[data-testid="canvas-links"] button', { hasText: '编辑画布' }).click();
      await visible(page, '[data-node-id="a"]');
      assert.equal(await nodeBox(page, 'b').count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
