// The market area in Chromium against the fake device and Home market: the skill manager with its
// MCP tab, the community's installs and details, the team page and the agent editor.
import assert from 'node:assert/strict';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { waitFor } from '../harness.mjs';
import { assertSquareJpeg, bodies, drawnPng, openCommunity, openNav, requests, visible } from '../marketKit.mjs';

const SKILLS = [
  { id: 'meeting-orchestration', title: '会议编排', category: 'ecosystem' },
  { id: 'prompt:writer', title: '写作提示', category: 'ecosystem' },
  { id: 'web-search', title: '联网搜索', category: 'search' },
  { id: 'expert-only', title: '专家自带', category: 'ecosystem', owner_agent_id: 'image-designer' },
];

function useMarket(h, ui = {}) {
  h.fake.state.ui = { ...defaultUiData(), ...ui };
  h.fake.state.appsArea = { ...defaultAppsData(), skills: SKILLS.map((skill) => ({ ...skill })) };
}

const posts = (h, path) => requests(h, 'POST', path);

/** Picks `item` in the "更多" menu of the team page's card for `agentId`. */
async function openEmployeeMenu(page, agentId, item) {
  await openNav(page, 'agents');
  const card = page.locator(`[data-testid="employee-card"][data-id="${agentId}"]`);
  await visible(card);
  await card.getByRole('button', { name: '更多' }).click();
  await page.getByRole('menuitem', { name: item }).click();
}

async function openSkillManager(page, agentId) {
  await openEmployeeMenu(page, agentId, '助理管理');
  await visible(page.locator('[data-testid="skill-manager"]'));
}

const openItem = async (page, identifier) => {
  await page.locator(`[data-testid="market-item"][data-identifier="${identifier}"]`).first().click();
  await visible(page.locator('[data-testid="market-detail"]'));
};

export const tests = [
  {
    name: 'skills: the master agent offers only meeting-orchestration; a toggle keeps the hidden ids',
    async run(h) {
      useMarket(h);
      h.fake.state.ui.agents[0].skills = ['web-search', 'meeting-orchestration'];
      const { page } = await h.open();
      await openSkillManager(page, 'boss');
      await visible(page.getByRole('dialog').getByText('BOSS'));
      const rows = page.locator('[data-testid="skill-row"]');
      await waitFor(async () => (await rows.count()) === 1, { what: 'one skill row' });
      await visible(rows.getByText('会议编排'));
      await page.getByRole('switch', { name: '停用 会议编排' }).click();
      const put = await waitFor(() => bodies(h, 'PUT', '/api/agents/boss')[0], { what: 'agent update' });
      assert.deepEqual(put, { skills: ['web-search'] });
      await visible(page.getByRole('switch', { name: '启用 会议编排' }));
    },
  },
  {
    name: 'skills: the MCP tab hides agent-owned servers, falls back to the built-in catalogue and needs a required token',
    async run(h) {
      useMarket(h);
      const { page } = await h.open();
      await openSkillManager(page, 'image-designer');
      await page.getByRole('tab', { name: 'MCP' }).click();
      await visible(page.locator('[data-testid="mcp-server"][data-id="mcp-docs"]'));
      assert.equal(await page.locator('[data-testid="mcp-server"][data-id="mcp-owned"]').count(), 0);
      await visible(page.getByText('1 个'));
      await page.getByRole('button', { name: '目录' }).click();
      const entries = page.locator('[data-testid="mcp-catalogue-entry"]');
      await waitFor(async () => (await entries.count()) === 5, { what: 'five built-ins' });
      const github = page.locator('[data-testid="mcp-catalogue-entry"][data-identifier="github"]');
      await github.getByRole('button', { name: '配置并装' }).click();
      const token = github.locator('input[placeholder="GitHub PAT"]');
      assert.equal(await token.getAttribute('type'), 'password');
      await visible(github.getByText('需 repo 读权限'));
      const connect = github.getByRole('button', { name: '连接并安装' });
      assert.equal(await connect.isDisabled(), true);
      await token.fill('ghp_secret');
      await connect.click();
      await visible(github.getByText('已安装'));
      const body = JSON.parse(posts(h, '/api/mcp/servers')[0].body);
      assert.deepEqual(body, { name: 'GitHub', url: body.url, icon: '🐙', transport: 'http', identifier: 'github', credential: 'ghp_secret' });
      assert.match(body.url, /^https:\/\//);
      // the permission buttons change one tool at a time
      await page.locator('[data-testid="mcp-server"][data-id="mcp-docs"] [data-testid="mcp-tool"]').first().getByRole('button', { name: '需确认' }).click();
      await waitFor(() => h.fake.requests().some((r) => r.method === 'PATCH' && r.path === '/api/mcp/servers/mcp-docs/tools/search_docs'), { what: 'permission' });
    },
  },
  {
    name: 'community: an MCP credential is asked through a password field, cancel aborts, an optional one is skipped, stdio is refused',
    async run(h) {
      useMarket(h);
      const { page } = await h.open();
      await openCommunity(page, 'mcp');
      await openItem(page, 'secure-search');
      await page.getByRole('button', { name: '安装到本地' }).click();
      const dialog = page.locator('[data-testid="dialog"]');
      await visible(dialog.getByText('填写凭证 · API Key'));
      assert.equal(await page.getByTestId('dialog-prompt-input').getAttribute('type'), 'password');
      assert.equal(await page.getByTestId('dialog-prompt-input').getAttribute('placeholder'), '••••••');
      await dialog.getByRole('button', { name: '取消' }).click();
      await waitFor(async () => (await page.getByRole('button', { name: '安装到本地' }).isEnabled()) && (await dialog.count()) === 0, { what: 'install stopped' });
      assert.equal(posts(h, '/api/mcp/servers').length, 0, 'a cancelled required credential sends nothing');

      await page.getByRole('button', { name: '安装到本地' }).click();
      await page.getByTestId('dialog-prompt-input').fill('k-123');
      await dialog.getByRole('button', { name: '确定' }).click();
      await visible(dialog.getByText('「区域」可选，可留空跳过。'));
      await dialog.getByRole('button', { name: '取消' }).click();
      await waitFor(() => posts(h, '/api/mcp/servers').length === 1, { what: 'MCP install' });
      const body = JSON.parse(posts(h, '/api/mcp/servers')[0].body);
      assert.deepEqual(body, {
        name: '安全搜索',
        url: 'https://search.mcp.test/mcp',
        icon: '',
        identifier: 'secure-search',
        transport: 'http',
        headers: { 'X-Client': 'quillmar' },
        version: '1.0.0',
        credential: '{"api_key":"k-123"}',
      });
      await waitFor(() => h.fake.state.homeMarket.installs.includes('mcp/secure-search'), { what: 'install count' });

      await page.keyboard.press('Escape');
      await openItem(page, 'local-tool');
      await page.getByRole('button', { name: '安装到本地' }).click();
      await visible(dialog.getByText('该 MCP 为本地（stdio）类型，请在「技能管理」中手动配置后使用。'));
      assert.equal(posts(h, '/api/mcp/servers').length, 1);
    },
  },
  {
    name: 'community: a skill without SKILL.md adds nothing; SKILL.md renders without script or javascript links; chips toggle',
    async run(h) {
      useMarket(h);
      const { page } = await h.open();
      await openCommunity(page, 'skill');
      const chips = page.locator('[data-testid="category-chips"]');
      await chips.getByRole('button', { name: '开发 1' }).click();
      await waitFor(async () => (await page.locator('[data-testid="market-item"]').count()) === 1, { what: 'filtered' });
      await chips.getByRole('button', { name: '开发 1' }).click();
      await waitFor(async () => (await page.locator('[data-testid="market-item"]').count()) === 3, { what: 'all again' });

      await openItem(page, 'empty-md');
      await page.getByRole('button', { name: '安装到本地' }).click();
      await visible(page.locator('[data-testid="dialog"]').getByText('该 Skill 的 Git 仓库未采集到 SKILL.md，无法安装。'));
      assert.equal(posts(h, '/api/prompt-skills').length, 0);
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确定' }).click();
      await page.keyboard.press('Escape');

      await openItem(page, 'weekly');
      const body = page.locator('[data-testid="skill-detail-body"]');
      await visible(body.locator('[data-markdown="market"]').getByText('按模板整理一周工作。'));
      assert.equal(await body.locator('script').count(), 0);
      assert.deepEqual(await body.locator('a').evaluateAll((links) => links.map((a) => a.getAttribute('href'))), ['https://docs.skill.test/weekly']);
      assert.equal(await page.evaluate(() => window.__skillScript ?? null), null);
      await page.getByRole('tab', { name: '资源' }).click();
      await visible(body.getByText('1.5 KB'));
      await page.getByRole('button', { name: '安装到本地' }).click();
      await visible(page.getByText('已添加到你的技能。'));
      assert.deepEqual(JSON.parse(posts(h, '/api/prompt-skills')[0].body).id, 'weekly');
    },
  },
  {
    name: 'community: a tagged assistant opens its chat without a second agent; an expert package imports, updates and reads back',
    async run(h) {
      useMarket(h);
      h.fake.state.ui.agents.push({ id: 'my-writer', name: '我的写手', tags: { market_identifier: 'writer', market_version: '1.1.0' } });
      const { page } = await h.open();
      await openCommunity(page, 'assistant');
      await visible(page.locator('[data-testid="market-item"][data-identifier="writer"]').getByText('已安装'));
      await openItem(page, 'writer');
      await page.getByRole('button', { name: '进入会话' }).click();
      await visible(page.locator('[data-screen="chat"]'));
      assert.equal(posts(h, '/api/agents').length, 0);
      assert.equal(posts(h, '/api/sessions').length, 1);

      await openCommunity(page, 'assistant');
      await openItem(page, 'expert-analyst');
      await page.getByRole('button', { name: '安装到本地' }).click();
      await visible(page.locator('[data-screen="chat"]'));
      const imported = JSON.parse(posts(h, '/api/agents/import-expert')[0].body);
      assert.deepEqual(imported.skills_package, { package_url: 'https://oss.test/expert.zip', sha256: 'cc' });
      const agentId = h.fake.state.ui.agents.at(-1).id;
      const update = h.fake.requests().find((r) => r.method === 'PUT' && r.path === `/api/agents/${agentId}`);
      assert.deepEqual(JSON.parse(update.body).tags, { source: 'market', market_kind: 'assistant', market_identifier: 'expert-analyst', market_version: '2.0.0', category: '数据智能' });
      assert.ok(h.fake.requests().some((r) => r.method === 'GET' && r.path === `/api/agents/${agentId}`), 'read back');
    },
  },
  {
    name: 'community: without the brand feature appMarket there is no app section',
    async run(h) {
      useMarket(h, { brand: { ...defaultUiData().brand, features: { appMarket: false } } });
      const { page } = await h.open();
      await openCommunity(page);
      await visible(page.locator('[data-community-view="mcp"]'));
      assert.equal(await page.locator('[data-community-view="app"]').count(), 0);
      await visible(page.getByText('一起来创作分享'));
    },
  },
  {
    name: 'team: the editor saves voice-enrollment as the default model and drops blank opening questions',
    async run(h) {
      useMarket(h);
      h.fake.state.ui.agents[1].model = 'voice-enrollment';
      const { page } = await h.open();
      await openEmployeeMenu(page, 'image-designer', '员工设置');
      const editor = page.locator('[data-testid="agent-editor"]');
      await visible(editor);
      await editor.getByRole('button', { name: '添加问题' }).click();
      await editor.getByRole('button', { name: '添加问题' }).click();
      await editor.locator('textarea[placeholder="写作，办公，编程"]').first().fill('帮我做海报');
      await page.getByRole('button', { name: '保存', exact: true }).click();
      const body = await waitFor(() => bodies(h, 'PUT', '/api/agents/image-designer')[0], { what: 'save' });
      assert.equal(body.model, '');
      assert.deepEqual(body.opening.questions, ['帮我做海报']);
      assert.equal(body.tags.category, undefined);
      // the session secured for the editor gets the name as its title
      await waitFor(() => h.fake.requests().some((r) => r.method === 'PUT' && r.path.startsWith('/api/sessions/')), { what: 'session title' });
    },
  },
];

tests.push({
  name: 'team: the cropper turns a chosen image into a 128 × 128 JPEG avatar',
  async run(h) {
    useMarket(h);
    const { page } = await h.open();
    await openEmployeeMenu(page, 'image-designer', '员工设置');
    const editor = page.locator('[data-testid="agent-editor"]');
    await visible(editor);
    await editor.getByTestId('avatar-file').setInputFiles({ name: 'a.png', mimeType: 'image/png', buffer: Buffer.from(await drawnPng(page), 'base64') });
    const cropper = page.locator('[data-testid="avatar-cropper"]');
    await visible(cropper.getByText('拖动图片调整位置，使用滑块缩放。'));
    await cropper.getByRole('button', { name: '使用裁剪结果' }).click();
    await page.getByRole('button', { name: '保存', exact: true }).click();
    const saved = await waitFor(() => bodies(h, 'PUT', '/api/agents/image-designer')[0], { what: 'save' });
    await assertSquareJpeg(page, saved.avatar);
  },
});
