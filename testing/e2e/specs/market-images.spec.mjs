// Pictures in the developer centre, in Chromium: a project's icon in the wizard and in the editor and
// the developer's avatar go through the cropper and leave as 128 × 128 JPEG data URLs.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { assertSquareJpeg, bodies, drawnPng, openCentre, openProjectEditor, openWizard, useDev, visible } from '../marketKit.mjs';

async function openDev(h) {
  useDev(h);
  const { page } = await h.open();
  return page;
}

/** Picks a picture drawn in the page through `input` and takes the crop titled `title`. */
async function cropInto(page, input, title) {
  await input.setInputFiles({ name: 'pic.png', mimeType: 'image/png', buffer: Buffer.from(await drawnPng(page), 'base64') });
  const cropper = page.locator('[data-testid="avatar-cropper"]');
  await visible(cropper.getByRole('heading', { name: title }));
  await cropper.locator('input[type="range"]').fill('2');
  await cropper.getByRole('button', { name: '使用裁剪结果' }).click();
  await cropper.waitFor({ state: 'detached', timeout: 10000 });
}

export const tests = [
  {
    name: 'market images: the wizard crops a skill icon into the created project',
    async run(h) {
      const page = await openDev(h);
      const wizard = await openWizard(page, /^Skill/);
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
      const page = await openDev(h);
      await openProjectEditor(page, 3);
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
      const page = await openDev(h);
      await openCentre(page, '档案设置');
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
