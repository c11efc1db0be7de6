// My assets in Chromium ("/assets" of the canvas area): adding, editing, finding and deleting, the
// one-time move of the older key-value list, and the archive carried over to another device.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { strToU8, unzipSync, zipSync } from 'fflate';
import { startFakeDevice } from '@quillmar/fake-device';
import { putCanvasKv, putOlderAssetList } from '@quillmar/fake-device/demo/canvas.js';
import { addFile, filesData } from '@quillmar/fake-device/services/files.js';
import { MP4, pngOfSize } from '@quillmar/fake-device/services/mediaFixtures.js';
import { showAreaPage, visible } from '../canvasKit.mjs';
import { lowContrastTexts } from '../contrast.mjs';
import { waitFor } from '../harness.mjs';

const MIGRATED = 'app_state::infinite-canvas:asset_store:migrated_v1';
const OLDER_LIST = 'app_state::infinite-canvas:asset_store';
const EXTRAS = 'app_state::infinite-canvas:asset_extras';

const cards = (page) => page.getByTestId('asset-card');
const card = (page, title) => cards(page).filter({ has: page.getByText(title, { exact: true }) });
const files = (device) => filesData(device.state).list;
const fileTitled = (device, title) => files(device).find((f) => f.title === title);
const uploads = (device) => device.requests().filter((r) => r.method === 'POST' && r.path === '/api/files').length;
const canvasKv = (device) => device.state.appsArea?.kv?.['infinite-canvas'] ?? {};
/** Notes and covers the page keeps beside the device files, by file id. */
const extras = (device) => JSON.parse(canvasKv(device)[EXTRAS] ?? '{}');

async function openAssets(h, options = {}) {
  const opened = await h.open(options);
  await showAreaPage(opened.page, '/assets');
  await visible(opened.page, 'h1:has-text("我的资产")');
  return opened;
}

/** The entries of a zip in archive order, with their compression method, from its central directory. */
function zipEntries(bytes) {
  const view = Buffer.from(bytes);
  const end = view.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  const count = view.readUInt16LE(end + 10);
  const entries = [];
  for (let i = 0, at = view.readUInt32LE(end + 16); i < count; i++) {
    const nameLength = view.readUInt16LE(at + 28);
    const skip = nameLength + view.readUInt16LE(at + 30) + view.readUInt16LE(at + 32);
    entries.push({ name: view.toString('utf8', at + 46, at + 46 + nameLength), method: view.readUInt16LE(at + 10), offset: view.readUInt32LE(at + 42) });
    at += 46 + skip;
  }
  return entries.sort((a, b) => a.offset - b.offset);
}

async function saveEditor(page, done) {
  await page.getByTestId('asset-editor').getByRole('button', { name: '保存' }).click();
  await page.getByText(done).last().waitFor();
  await page.getByTestId('asset-editor').waitFor({ state: 'detached' });
}

export const tests = [
  {
    name: 'canvas assets page: add a text and an image asset, find them, edit the text into a new file, delete the last page\'s card',
    async run(h) {
      for (let i = 1; i <= 9; i++) addFile(h.fake.state, { name: `p${i}.png`, mime: 'image/png', title: `风景 ${i}`, content: pngOfSize(8, 8) });
      const { page } = await openAssets(h, { beforeLoad: ({ context }) => context.grantPermissions(['clipboard-read', 'clipboard-write']) });
      await waitFor(async () => (await cards(page).count()) === 9, { what: 'nine seeded pictures' });

      const longTitle = '一段很长的标题'.repeat(9).slice(0, 60);
      await page.getByRole('button', { name: '新增资产' }).click();
      const editor = page.getByTestId('asset-editor');
      await editor.getByPlaceholder('给资产起一个容易检索的名字').fill(longTitle);
      await editor.getByPlaceholder('输入标签后回车').fill('文案');
      await editor.getByPlaceholder('输入标签后回车').press('Enter');
      await editor.getByPlaceholder('可选').fill('开场用');
      await editor.getByPlaceholder('保存提示词、说明文案、参考描述等文本资产').fill('黄昏的海边');
      await saveEditor(page, '资产已保存');
      const text = fileTitled(h.fake, longTitle);
      assert.equal(text.name, `${longTitle.slice(0, 40)}.md`);
      assert.deepEqual([text.mime, text.tags, text.source], ['text/markdown', ['文案'], '手动添加']);
      assert.equal(extras(h.fake)[text.id]?.note, '开场用');

      await page.getByRole('button', { name: '新增资产' }).click();
      await editor.getByRole('radio', { name: '图片' }).click();
      await editor.getByPlaceholder('给资产起一个容易检索的名字').fill('新海报');
      await editor.getByLabel('选择图片文件').setInputFiles({ name: 'poster.png', mimeType: 'image/png', buffer: pngOfSize(12, 6) });
      await saveEditor(page, '资产已保存');
      assert.equal(fileTitled(h.fake, '新海报')?.mime, 'image/png');
      await waitFor(async () => (await page.getByTestId('asset-page').innerText()) === '1 / 2', { what: 'eleven assets on two pages' });

      await page.getByPlaceholder('搜索标题、内容、标签或来源').fill('海边');
      await waitFor(async () => (await cards(page).count()) === 1, { what: 'the search by content' });
      await cards(page).first().getByRole('button', { name: '查看' }).click();
      const drawer = page.getByTestId('asset-drawer');
      await drawer.getByText('开场用').waitFor();
      await drawer.getByRole('button', { name: '复制文本' }).click();
      await page.getByText('文本已复制').waitFor();
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), '黄昏的海边');
      await page.keyboard.press('Escape');
      await drawer.waitFor({ state: 'detached' });
      await page.getByPlaceholder('搜索标题、内容、标签或来源').fill('海报');
      await waitFor(async () => (await cards(page).count()) === 1, { what: 'the search by title' });
      const [saved] = await Promise.all([page.waitForEvent('download'), cards(page).first().getByRole('button', { name: '下载' }).click()]);
      assert.equal(saved.suggestedFilename(), '新海报.png');
      await page.getByPlaceholder('搜索标题、内容、标签或来源').fill('');
      await page.getByLabel('类型').selectOption({ label: '图片' });
      await waitFor(async () => (await cards(page).count()) === 10, { what: 'the pictures only' });
      await page.getByLabel('类型').selectOption({ label: '文本' });
      await waitFor(async () => (await cards(page).count()) === 1, { what: 'the text only' });

      await cards(page).first().getByRole('button', { name: '编辑' }).click();
      await editor.getByPlaceholder('保存提示词、说明文案、参考描述等文本资产').fill('清晨的海边');
      await saveEditor(page, '资产已更新');
      const edited = fileTitled(h.fake, longTitle);
      assert.notEqual(edited.id, text.id, 'the edited text is a new file');
      assert.equal(files(h.fake).some((f) => f.id === text.id), false, 'the old file is gone');
      assert.equal(Buffer.from(edited.content).toString(), '清晨的海边');
      assert.deepEqual(Object.keys(extras(h.fake)), [edited.id], 'the note moved to the new file');
      await cards(page).first().getByText('清晨的海边').first().waitFor();

      await page.getByLabel('类型').selectOption({ label: '全部' });
      await page.getByRole('button', { name: '›' }).click();
      await waitFor(async () => (await page.getByTestId('asset-page').innerText()) === '2 / 2', { what: 'the second page' });
      assert.equal(await cards(page).count(), 1);
      const last = await cards(page).first().locator('span.truncate').innerText();
      await cards(page).first().getByRole('button', { name: '删除' }).click();
      const ask = page.getByRole('dialog', { name: '删除资产' });
      await ask.getByText(`确定删除「${last}」吗？删除后会从我的资产中移除。`).waitFor();
      await ask.getByRole('button', { name: '删除' }).click();
      await page.getByText('资产已删除').waitFor();
      await waitFor(async () => (await page.getByTestId('asset-page').innerText()) === '1 / 1', { what: 'the page number lowered' });
      assert.equal(fileTitled(h.fake, last), undefined, 'the device file is deleted');
      assert.equal(await cards(page).count(), 10);
    },
  },
  {
    name: 'canvas assets: the older key-value list moves into device files once, and a second start leaves it be',
    async run(h) {
      const png = addFile(h.fake.state, { name: 'old.png', mime: 'image/png', content: pngOfSize(8, 8) });
      // a picture the older page kept under a local key of its picture store
      const local = addFile(h.fake.state, { name: 'image_local-1.png', mime: 'image/png', content: pngOfSize(6, 6) });
      putCanvasKv(h.fake.state, 'image_files::__index__', JSON.stringify({ 'image:local-1': local.id }));
      putOlderAssetList(h.fake.state, [
        { id: 'a1', kind: 'text', title: '旧文案', tags: ['旧'], source: 'manual', coverUrl: '', data: { content: '以前收藏的提示词' } },
        { id: 'a2', kind: 'image', title: '旧图片', tags: ['封面'], source: 'canvas', coverUrl: '', data: { storageKey: `file:${png.id}` } },
        { id: 'a3', kind: 'image', title: '本地图片', tags: [], coverUrl: '', data: { storageKey: 'image:local-1' } },
      ]);
      const { page } = await openAssets(h);
      await card(page, '旧文案').waitFor();
      await card(page, '旧图片').waitFor();
      await card(page, '本地图片').waitFor();
      assert.equal(canvasKv(h.fake)[MIGRATED], '1');
      assert.ok(canvasKv(h.fake)[OLDER_LIST], 'the older list is kept');
      const text = fileTitled(h.fake, '旧文案');
      assert.deepEqual([text.name, Buffer.from(text.content).toString(), text.tags], ['旧文案.md', '以前收藏的提示词', ['旧']]);
      assert.deepEqual([png.title, png.tags, png.source], ['旧图片', ['封面'], 'canvas']);
      assert.deepEqual([local.title, local.source], ['本地图片', 'manual']);

      const before = { uploads: uploads(h.fake), files: files(h.fake).length };
      await page.reload();
      await showAreaPage(page, '/assets');
      await card(page, '旧文案').waitFor();
      assert.equal(await cards(page).count(), 3);
      assert.deepEqual({ uploads: uploads(h.fake), files: files(h.fake).length }, before, 'nothing moved again');
    },
  },
  {
    name: 'canvas assets: "我的资产.zip" packs the device media and imports into a fresh device; an archive without its index is refused',
    async run(h) {
      const picture = pngOfSize(10, 5);
      addFile(h.fake.state, { name: '标语.md', mime: 'text/markdown', title: '标语', tags: ['文案'], source: 'manual', content: Buffer.from('轻盈，随行。') });
      const cover = addFile(h.fake.state, { name: 'cover.png', mime: 'image/png', size: picture.length, title: '封面图', tags: ['海报'], source: 'canvas', content: picture });
      addFile(h.fake.state, { name: 'clip.mp4', mime: 'video/mp4', size: MP4.length, title: '片头', content: MP4 });
      putCanvasKv(h.fake.state, EXTRAS, JSON.stringify({ [cover.id]: { note: '主视觉' } }));
      const { page } = await openAssets(h);
      await waitFor(async () => (await cards(page).count()) === 3, { what: 'three assets' });
      const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '导出资产' }).click()]);
      assert.equal(download.suggestedFilename(), '我的资产.zip');
      const archive = await readFile(await download.path());
      const entries = zipEntries(archive);
      assert.equal(entries[0].name, 'assets.json');
      assert.deepEqual(entries.map((e) => e.method), [0, 0, 0], 'stored entries');
      const unpacked = unzipSync(new Uint8Array(archive));
      const index = JSON.parse(new TextDecoder().decode(unpacked['assets.json']));
      assert.equal(index.version, 1);
      assert.deepEqual(index.files.map((f) => f.path), entries.slice(1).map((e) => e.name));
      const [png, mp4] = [/\.png$/, /\.mp4$/].map((ending) => entries.find((e) => ending.test(e.name)).name);
      assert.deepEqual([Buffer.from(unpacked[png]), Buffer.from(unpacked[mp4])], [picture, MP4], 'the picture and the clip are packed');

      const other = await startFakeDevice();
      try {
        const { page: fresh } = await openAssets(h, { device: other });
        await fresh.getByText('没有找到资产').waitFor();
        await fresh.getByRole('button', { name: '导出资产' }).click();
        await fresh.getByText('暂无资产可导出').waitFor();
        const chooser = fresh.getByTestId('asset-import');
        await chooser.setInputFiles({ name: '我的资产.zip', mimeType: 'application/zip', buffer: archive });
        await fresh.getByText('已导入 3 个资产').waitFor();
        await waitFor(async () => (await cards(fresh).count()) === 3, { what: 'all three on the other device' });
        const image = fileTitled(other, '封面图');
        assert.deepEqual([image.mime, image.tags, image.source], ['image/png', ['海报'], 'canvas']);
        assert.deepEqual(Buffer.from(image.content), picture, 'the packed picture was uploaded');
        assert.deepEqual(extras(other), { [image.id]: { note: '主视觉' } }, 'the note comes along, under the new id');
        assert.equal(Buffer.from(fileTitled(other, '标语').content).toString(), '轻盈，随行。');
        assert.deepEqual(Buffer.from(fileTitled(other, '片头').content), MP4);
        assert.equal(await chooser.inputValue(), '', 'the chooser is cleared');

        // a picture listed but not packed is a file of the first device: it is not added here
        const listedOnly = { app: 'infinite-canvas', version: 1, assets: [
          { kind: 'text', title: '另一条', tags: [], source: 'manual', coverUrl: '', data: { content: '只有文字' } },
          { kind: 'image', title: '别处的图', tags: [], source: 'manual', coverUrl: '', data: { storageKey: 'file:elsewhere-9' } },
        ], files: [] };
        await chooser.setInputFiles({ name: 'listed.zip', mimeType: 'application/zip', buffer: Buffer.from(zipSync({ 'assets.json': strToU8(JSON.stringify(listedOnly)) }, { level: 0 })) });
        await fresh.getByText('已导入 1 个资产').waitFor();
        assert.equal(fileTitled(other, '别处的图'), undefined);
        assert.deepEqual(files(other).map((f) => f.title).sort(), ['另一条', '封面图', '标语', '片头'].sort());

        await chooser.setInputFiles({ name: 'other.zip', mimeType: 'application/zip', buffer: Buffer.from(zipSync({ 'readme.txt': strToU8('no index') })) });
        await fresh.getByText('导入失败，请选择有效的资产压缩包').waitFor();
        assert.equal(files(other).length, 4, 'nothing added');
      } finally {
        await other.close();
      }
    },
  },
  ...['light', 'dark'].map((theme) => ({
    name: `canvas assets page: the cards and the drawer are readable in the ${theme} theme`,
    async run(h) {
      addFile(h.fake.state, { name: '标语.md', mime: 'text/markdown', title: '标语', tags: ['文案'], source: 'manual', content: Buffer.from('轻盈，随行。') });
      addFile(h.fake.state, { name: 'cover.png', mime: 'image/png', title: '封面图', content: pngOfSize(10, 5) });
      const inTheme = async ({ context, page }) => {
        await page.emulateMedia({ colorScheme: theme });
        await context.addInitScript((mode) => {
          localStorage.setItem('agent.theme', mode);
          localStorage.setItem('agent.theme.manual', '1');
        }, theme);
      };
      const { page } = await openAssets(h, { beforeLoad: inTheme });
      await waitFor(async () => (await cards(page).count()) === 2, { what: 'two assets' });
      assert.equal(await page.getByTestId('canvas-area').evaluate((area) => area.classList.contains('dark')), theme === 'dark');
      assert.deepEqual(await lowContrastTexts(page), [], 'page texts below WCAG AA contrast');
      await card(page, '标语').getByRole('button', { name: '查看' }).click();
      await visible(page, '[data-testid="asset-drawer"]');
      assert.deepEqual(await lowContrastTexts(page), [], 'drawer texts below WCAG AA contrast');
    },
  })),
];
