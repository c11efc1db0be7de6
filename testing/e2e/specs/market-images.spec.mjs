// Pictures in the developer centre, in Chromium: a project's icon in the wizard and in the editor and
// the developer's avatar go through the cropper and leave as 128 × 128 JPEG data URLs.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultDevData, marketApps } from '@quillmar/fake-device/services/home-market.js';
import { waitFor } from '../harness.mjs';

const visible = (locator) => locator.first().waitFor({ state: 'visible', timeout: 10000 });

async function openCentre(h, tab) {
  h.fake.state.ui = defaultUiData();
  h.fake.state.homeMarket = { apps: marketApps(3), installs: [], dev: defaultDevData() };
  const { page } = await h.open();
  await visible(page.locator('[data-testid="main-layout"]'));
  await page.locator('[data-nav="community"]').click();
  await page.locator('[data-community-view="developer"]').click();
  await page.getByRole('tab', { name: tab }).click();
  return page;
}

/** Picks a 300 × 150 PNG drawn in the page through `input` and takes the crop titled `title`. */
async function cropInto(page, input, title) {
  const png = await page.evaluate(() => {
    const canvas = document.createElement('canvas');
    canvas.width = 300;
    canvas.height = 150;
    const context = canvas.getContext('2d');
    context.fillStyle = '#0a6';
    context.fillRect(0, 0, 300, 150);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  await input.setInputFiles({ name: 'pic.png', mimeType: 'image/png', buffer: Buffer.from(png, 'base64') });
  const cropper = page.locator('[data-testid="avatar-cropper"]');
  await visible(cropper.getByRole('heading', { name: title }));
  await cropper.locator('input[type="range"]').fill('2');
  await cropper.getByRole('button', { name: '使用裁剪结果' }).click();
  await cropper.waitFor({ state: 'detached', timeout: 10000 });
}

async function assertSquareJpeg(page, dataUrl) {
  assert.match(dataUrl, /^data:image\/jpeg;base64,/);
  const size = await page.evaluate(
    (src) =>
      new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
        image.src = src;
      }),
    dataUrl,
  );
  assert.deepEqual(size, [128, 128]);
}

const bodies = (h, method, path) => h.fake.requests().filter((r) => r.method === method && r.path === path).map((r) => JSON.parse(r.body));

export const tests = [
  {
    name: 'market images: the wizard crops a skill icon into the created project',
    async run(h) {
      const page = await openCentre(h, '我的项目');
      await page.getByRole('button', { name: '新建项目' }).click();
      const wizard = page.locator('[data-testid="project-wizard"]');
      await wizard.getByRole('button', { name: /^Skill/ }).click();
      const fields = wizard.locator('[data-testid="wizard-fields"]');
      await fields.locator('input').first().fill('notes');
      await fields.locator('input').nth(1).fill('笔记工具');
      await fields.locator('input[placeholder="https://github.com/acme/tools"]').fill('https://github.com/acme/notes');
      await cropInto(page, fields.getByTestId('icon-file'), '裁剪图标');
      await visible(fields.locator('[data-testid="icon-preview"] img[src^="data:image/jpeg"]'));
      await wizard.getByRole('button', { name: '下一步：提交 →' }).click();
      await visible(wizard.getByText('确定提交吗？'));
      const [created] = bodies(h, 'POST', '/api/v1/market/dev/items');
      await assertSquareJpeg(page, created.icon);
    },
  },
  {
    name: 'market images: the editor crops an assistant avatar and saves it with the project',
    async run(h) {
      const page = await openCentre(h, '我的项目');
      await page.locator('[data-testid="dev-project"][data-id="3"]').getByRole('button', { name: '编辑' }).click();
      const editor = page.locator('[data-testid="project-editor"]');
      await visible(editor.getByText('头像（可选）：建议正方形，自动压缩为 128×128。'));
      await editor.locator('select').first().selectOption({ index: 1 });
      await cropInto(page, editor.getByTestId('icon-file'), '裁剪头像');
      await editor.getByRole('button', { name: '保存修改' }).click();
      const saved = await waitFor(() => bodies(h, 'PUT', '/api/v1/market/dev/items/3')[0], { what: 'the saved project' });
      await assertSquareJpeg(page, saved.icon);
    },
  },
  {
    name: 'market images: the profile changes its avatar and saves it with the other fields',
    async run(h) {
      const page = await openCentre(h, '档案设置');
      await visible(page.getByRole('button', { name: '更换头像' }));
      assert.equal(await page.getByTestId('profile-avatar').innerText(), 'A');
      await cropInto(page, page.getByTestId('profile-avatar-file'), '裁剪头像');
      await visible(page.locator('img[data-testid="profile-avatar"]'));
      await page.getByRole('button', { name: '保存更改' }).click();
      const saved = await waitFor(() => bodies(h, 'PUT', '/api/v1/market/dev/me')[0], { what: 'the saved profile' });
      assert.equal(saved.display_name, 'Acme工作室');
      await assertSquareJpeg(page, saved.avatar);
    },
  },
];
