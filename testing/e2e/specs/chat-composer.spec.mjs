// The chat header's workbench and assistant management, and the composer's terminal skills and
// desktop file drops, in Chromium against the fake device.
import assert from 'node:assert/strict';
import * as XLSX from 'xlsx';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { waitFor } from '../harness.mjs';
import { dropPosition, emitHostEvent, hostCalls, hostListening, installDropHost, installHostDouble } from '../host-double.mjs';

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-d', session_id: SESSION.id, title: '海报' };

async function openChat(h, { beforeLoad, agentSkills = [], ui: extra = {} } = {}) {
  const ui = defaultUiData();
  ui.agents = ui.agents.map((a) => (a.id === 'image-designer' ? { ...a, skills: agentSkills } : a));
  h.fake.state.ui = { ...ui, sessions: [SESSION], topics: [TOPIC], ...extra };
  const { page } = await h.open({ beforeLoad });
  await visible(page, '[data-testid="sidebar"]');
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await visible(page, '[data-testid="chat-screen"]');
  return page;
}

function workbook(bookType) {
  const book = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([['名称', '数量'], ['苹果,青', 3]]), '水果');
  XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([['x']]), '其他');
  return XLSX.write(book, { type: 'buffer', bookType });
}

const skillBox = (page, id) => page.locator(`[data-testid="skills-menu"] input[data-skill="${id}"]`);

export const tests = [
  {
    name: 'chat header: the workbench offers the market when not installed; assistant management opens the agent editor over the chat',
    async run(h) {
      const page = await openChat(h);
      await page.locator('[data-testid="chat-workbench"]').click();
      const dialog = page.locator('[role="dialog"]', { hasText: '还没装图片工作台' });
      await dialog.waitFor({ state: 'visible', timeout: 10000 });
      assert.match(await dialog.innerText(), /去应用市场装上「内容创作」，就能自己挑模板、上传商品图出图。/);
      await dialog.locator('button:has-text("以后再说")').click();
      await dialog.waitFor({ state: 'detached', timeout: 10000 });
      await page.locator('[data-testid="chat-manage-agent"]').click();
      const manager = page.locator('[data-testid="skill-manager"]');
      await manager.waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await manager.locator('[role="tab"][aria-selected="true"]').innerText(), '身份');
      await manager.locator('[aria-label="关闭"]').first().click();
      await manager.waitFor({ state: 'detached', timeout: 10000 });
      await visible(page, '[data-testid="chat-screen"]');
    },
  },
  {
    name: 'composer: skill management opens the agent’s skills over the chat',
    async run(h) {
      const page = await openChat(h);
      await page.locator('[data-testid="skills-trigger"]').click();
      await page.locator('[data-testid="skills-menu"] button:has-text("技能管理")').click();
      const manager = page.locator('[data-testid="skill-manager"]');
      await manager.waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await manager.locator('[role="tab"][aria-selected="true"]').innerText(), 'Skills');
      assert.equal(await page.locator('[data-testid="skills-menu"]').count(), 0);
      await visible(page, '[data-testid="chat-screen"]');
    },
  },
  {
    name: 'composer: terminal skills lock the agent skills in a topic, toggle the others, and leave other agents’ skills out',
    async run(h) {
      h.fake.state.appsArea = {
        ...defaultAppsData(),
        skills: [
          { id: 'search', title: '搜索', description: '查资料' },
          { id: 'shell', title: '命令', dangerous: true },
          { id: 'private', title: '别人的', owner_agent_id: 'other' },
        ],
      };
      const page = await openChat(h, { agentSkills: ['search'] });
      await page.locator('[data-testid="skills-trigger"]').click();
      await visible(page, '[data-testid="skills-menu"]:has-text("智能模式下启用的终端能力（Eino Agent 实际调用）；未勾选则为纯流式对话。")');
      assert.equal(await skillBox(page, 'search').isChecked(), true);
      assert.equal(await skillBox(page, 'search').isDisabled(), true);
      assert.equal(await skillBox(page, 'private').count(), 0);
      await skillBox(page, 'shell').check();
      await page.locator('[data-testid="chat-input"]').fill('用技能');
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const frame = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat'), { what: 'the chat frame' });
      assert.deepEqual([...frame.skills].sort(), ['search', 'shell']);
    },
  },
  {
    name: 'composer: files dropped on the desktop client are read through the host; a failing one is named',
    async run(h) {
      const page = await openChat(h, {
        beforeLoad: ({ context }) => installDropHost(context, { local_scan: [] }),
      });
      await waitFor(() => hostListening(page, 'drag://drop'), { what: 'the drop listener' });
      const position = await dropPosition(page, '[data-testid="composer-drop-zone"]');
      await emitHostEvent(page, 'drag://over', { position });
      await visible(page, 'text=松开以添加文件');
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/notes.txt', '/home/u/big.pdf'], position });
      await visible(page, '[data-testid="composer-attachment"]:has-text("notes.txt")');
      await visible(page, 'text=big.pdf：文件超过 50MB 上限');
      assert.equal(await page.locator('[data-testid="composer-attachment"]').count(), 1);
      // a drop outside the zone adds nothing
      await emitHostEvent(page, 'drag://drop', { paths: ['/home/u/other.txt'], position: { x: 1, y: 1 } });
      await page.locator('[data-testid="chat-input"]').fill('看看附件');
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const frame = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat'), { what: 'the chat frame' });
      assert.deepEqual(frame.file_contexts.map((c) => [c.name, c.text]), [['notes.txt', 'hi']]);
    },
  },
  {
    name: 'composer: xls and ods sheets give their text through the workbook worker',
    async run(h) {
      const page = await openChat(h);
      await page.locator('[data-testid="composer-file-input"]').setInputFiles([
        { name: 'old.xls', mimeType: 'application/vnd.ms-excel', buffer: workbook('biff8') },
        { name: 'book.ods', mimeType: 'application/vnd.oasis.opendocument.spreadsheet', buffer: workbook('ods') },
      ]);
      await waitFor(async () => (await page.locator('[data-testid="composer-attachment"]').count()) === 2, { what: 'both attachments' });
      await page.locator('[data-testid="chat-input"]').fill('读表');
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const frame = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat'), { what: 'the chat frame' });
      const text = '# 水果\n名称,数量\n"苹果,青",3\n\n# 其他\nx';
      assert.deepEqual(frame.file_contexts.map((c) => [c.name, c.text]), [['old.xls', text], ['book.ods', text]]);
    },
  },
  {
    name: 'composer: the resource picker lists documents and images, previews on double click, uploads and adds resources without the hub token',
    async run(h) {
      addFile(h.fake.state, { name: '方案.pdf', mime: 'application/pdf', size: 2048, created_at: '2026-01-01T00:00:00Z' });
      addFile(h.fake.state, { name: '海报.png', mime: 'image/png', size: 10, created_at: '2026-02-01T00:00:00Z' });
      addFile(h.fake.state, { name: '歌.mp3', mime: 'audio/mpeg', size: 10 });
      const page = await openChat(h);
      await page.locator('[data-testid="upload-menu-trigger"]').click();
      await page.locator('[data-testid="upload-menu"] button:has-text("更多功能")').click();
      await visible(page, '[data-testid="resource-picker"]:has-text("当前只显示资源中的文档和图片。单击卡片选中，双击卡片预览。")');
      const cards = page.locator('[data-testid="resource-card"]');
      await waitFor(async () => (await cards.count()) === 2, { what: 'two cards' });
      assert.deepEqual(await cards.locator('span.truncate').allInnerTexts(), ['海报.png', '方案.pdf']);
      await cards.filter({ hasText: '方案.pdf' }).dblclick();
      await visible(page, '[data-testid="file-preview"]:has-text("方案.pdf")');
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="file-preview"]').waitFor({ state: 'detached', timeout: 10000 });
      await visible(page, '[data-testid="resource-picker"]');
      assert.equal(await cards.filter({ hasText: '方案.pdf' }).getAttribute('aria-pressed'), 'false');
      await page.locator('[data-testid="resource-upload-input"]').setInputFiles({ name: '新.txt', mimeType: 'text/plain', buffer: Buffer.from('新的') });
      await visible(page, '[data-testid="resource-footer"]:has-text("已选择 1 个文件（图片 0 · 视频 0 · 文件 1）")');
      await cards.filter({ hasText: '方案.pdf' }).click();
      await visible(page, '[data-testid="resource-picker"] button:has-text("添加（2）")');
      await page.locator('[data-testid="resource-picker"] button:has-text("添加（2）")').click();
      await waitFor(async () => (await page.locator('[data-testid="composer-attachment"]').count()) === 2, { what: 'two attachments' });
      // files in the draft show as added and cannot be picked again
      await page.locator('[data-testid="upload-menu-trigger"]').click();
      await page.locator('[data-testid="upload-menu"] button:has-text("更多功能")').click();
      await visible(page, '[data-testid="resource-card"][disabled]:has-text("方案.pdf"):has-text("已添加")');
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="resource-picker"]').waitFor({ state: 'detached', timeout: 10000 });
      await page.locator('[data-testid="chat-input"]').fill('看资料');
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const frame = await waitFor(() => h.fake.live.received.find((f) => f.type === 'chat'), { what: 'the chat frame' });
      assert.deepEqual(frame.attachments.map((a) => [a.source, a.name, a.file_id === a.id]), [['resource', '新.txt', true], ['resource', '方案.pdf', true]]);
      assert.ok(frame.attachments.every((a) => !('request_url' in a) || !a.request_url.includes('mc=')));
    },
  },
  {
    name: 'chat: the camera button draws a reply (theme colours included) and puts the picture on the desktop clipboard',
    async run(h) {
      const clipboard = { 'plugin:image|new': 7, 'plugin:clipboard-manager|write_image': null, 'plugin:resources|close': null, local_scan: [] };
      const page = await openChat(h, { beforeLoad: ({ context }) => installHostDouble(context, { commands: clipboard }) });
      await page.locator('[data-testid="chat-input"]').fill('你好');
      await page.locator('[data-testid="chat-input"]').press('Enter');
      const reply = page.locator('[data-testid="chat-message"][data-role="assistant"]', { hasText: '你好，世界' }).last();
      await reply.waitFor({ state: 'visible', timeout: 10000 });
      await reply.hover();
      await reply.locator('[data-testid="reply-screenshot"]').click();
      await visible(page, 'text=已截图到剪贴板');
      const [image] = await hostCalls(page, 'plugin:image|new');
      assert.ok(image.args.width > 0 && image.args.height > 0);
      // the log keeps the byte array as an object of its indices
      assert.equal(Object.keys(image.args.rgba).length, image.args.width * image.args.height * 4);
      assert.deepEqual((await hostCalls(page, 'plugin:clipboard-manager|write_image')).map((c) => c.args.image), [7]);
    },
  },
  {
    name: 'chat header: a meeting shows its member chip and list, without workbench or assistant management',
    async run(h) {
      const members = [
        { agent_id: 'chair-1', agent_name: '主持', role: 'chair' },
        { agent_id: 'a1', agent_name: '研究员', role: 'member' },
        { agent_id: 'a2', agent_name: '', role: 'member' },
      ];
      const page = await openChat(h, { ui: { topicMembers: { [TOPIC.id]: members } } });
      const chip = page.locator('[data-testid="chat-members-chip"]');
      await chip.waitFor({ state: 'visible', timeout: 10000 });
      assert.equal(await chip.innerText(), '\u{1F9D1}\u{1F4BC} 会议 · 2 成员');
      assert.equal(await chip.getAttribute('title'), '点击查看会议成员');
      await chip.click();
      const list = page.locator('[data-testid="chat-members-list"]');
      assert.deepEqual((await list.innerText()).split('\n').filter(Boolean), ['会议成员 · 2', '研究员', '成员']);
      assert.equal(await page.locator('[data-testid="chat-workbench"], [data-testid="chat-manage-agent"]').count(), 0);
    },
  },
];
