// The template centre in Chromium: scenes, search, columns, covers and opening a template.
import assert from 'node:assert/strict';
import { uiData } from '@quillmar/fake-device/services/ui.js';
import { waitFor } from '../harness.mjs';

async function openCentre(h, options = {}) {
  const opened = await h.open(options);
  await opened.page.locator('[data-nav="templates"]').click();
  await opened.page.locator('[data-testid="template-centre"]').waitFor({ state: 'visible' });
  return opened;
}

const sessionPosts = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/sessions');
const pick = (props, keys) => Object.fromEntries(keys.map((key) => [key, props[key]]));
const cards = (page) => page.locator('[data-testid="template-card"]');

export const tests = [
  {
    name: 'templates: scenes and search narrow the list; "图片" finds image templates across scenes',
    async run(h) {
      const { page } = await openCentre(h);
      assert.equal(await cards(page).count(), 68);
      await page.getByRole('tab', { name: '节日', exact: true }).click();
      await waitFor(async () => (await cards(page).count()) < 68, { what: 'the scene filter' });
      const festival = await cards(page).evaluateAll((nodes) => nodes.map((n) => n.dataset.template));
      assert.ok(festival.includes('combo-festival') && festival.includes('festival-poster'));
      await page.getByRole('tab', { name: '全部' }).click();
      await page.getByPlaceholder('搜索模板').fill('图片');
      await waitFor(async () => (await cards(page).count()) === 43, { what: 'the image templates' });
      await page.getByPlaceholder('搜索模板').fill('没有这种东西');
      await page.getByText('没有找到相关模板，换个词试试。').waitFor();
    },
  },
  {
    name: 'templates: four columns at 1280 px, three at 768 px; covers load or hide',
    async run(h) {
      const { page } = await openCentre(h, { viewport: { width: 1280, height: 800 } });
      assert.equal(await page.locator('[data-testid="template-columns"]').getAttribute('data-columns'), '4');
      await page.setViewportSize({ width: 768, height: 800 });
      await waitFor(async () => (await page.locator('[data-testid="template-columns"]').getAttribute('data-columns')) === '3', { what: 'three columns' });
      const loaded = page.locator('[data-template="new-product-poster"] [data-testid="template-cover"]');
      await loaded.scrollIntoViewIfNeeded();
      await waitFor(() => loaded.evaluate((img) => img.complete && img.naturalWidth > 0), { what: 'the stored cover' });
      const missing = page.locator('[data-template="sale-poster"]');
      await missing.scrollIntoViewIfNeeded();
      await waitFor(async () => (await missing.locator('[data-testid="template-cover"]').count()) === 0, { what: 'the missing cover hidden' });
      assert.ok(await page.locator('[data-template="combo-festival"] img').evaluate((img) => !img.src.includes('quillmar.invalid')), 'bundled cover');
    },
  },
  {
    name: 'templates: opening creates the titled session with its prompt, once on a double click',
    async run(h) {
      const { page } = await openCentre(h);
      await page.locator('[data-template="new-product-poster"]').dblclick();
      await page.getByText('已新开对话「新品海报」').waitFor();
      await page.getByText('把【】里的示例换成你店里的信息再发送。').waitFor();
      assert.equal(sessionPosts(h).length, 1);
      assert.deepEqual(JSON.parse(sessionPosts(h)[0].body), { agent_id: 'image-designer', title: '新品海报' });
      const box = page.locator('textarea').first();
      await waitFor(async () => (await box.inputValue()).includes('【桂花乌龙茶】'), { what: 'the prompt in the composer' });
      await waitFor(() => h.usageEvents().some((e) => e.name === 'session.create'), { what: 'usage events' });
      const open = h.usageEvents().find((e) => e.name === 'template.open');
      assert.deepEqual(pick(open.props, ['template_id', 'scene', 'agent_id']), { template_id: 'new-product-poster', scene: '上新', agent_id: 'image-designer' });
      const created = h.usageEvents().find((e) => e.name === 'session.create');
      assert.deepEqual(pick(created.props, ['entry', 'template_id', 'conv_id', 'agent_id']), { entry: 'template', template_id: 'new-product-poster', conv_id: uiData(h.fake.state).sessions[0].id, agent_id: 'image-designer' });
    },
  },
  {
    name: 'templates: an employee that is not installed falls back to BOSS and says so; video templates wait',
    async run(h) {
      const { page } = await openCentre(h);
      assert.equal(await page.locator('[data-template="qw-37"]').isDisabled(), true);
      await page.locator('[data-template="qw-37"]').getByText('敬请期待').waitFor();
      await page.locator('[data-template="sale-copy"]').click();
      await page.getByText('没找到对应的数字员工，已交给 BOSS。').waitFor();
      assert.equal(JSON.parse(sessionPosts(h)[0].body).agent_id, 'boss');
    },
  },
];
