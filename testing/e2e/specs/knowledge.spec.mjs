// Knowledge libraries in Chromium: uploads into a library (files, drops, folders), the parse and
// search columns.
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { addFile } from '@quillmar/fake-device/services/files.js';
import { addLibrary, knowledgeData } from '@quillmar/fake-device/services/knowledge.js';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { waitFor } from '../harness.mjs';

async function openHome(h) {
  const { page } = await h.open();
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="files"]').click();
  await page.getByRole('tab', { name: '知识库' }).click();
  await visible(page, '[data-testid="knowledge-home"]');
  return page;
}

const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

/** A library named 手册 with the given files in its root; the page opened on it. */
async function openLibrary(h, files = []) {
  const library = addLibrary(h.fake.state, { name: '手册' });
  const root = knowledgeData(h.fake.state).folders[library.id][0];
  for (const file of files) addFile(h.fake.state, { folder_id: root.id, ...file });
  const { page } = await h.open();
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="files"]').click();
  await page.getByRole('tab', { name: '知识库' }).click();
  await page.locator('[data-testid="knowledge-card"]', { hasText: '手册' }).click();
  await visible(page, '[data-testid="knowledge-files"]');
  return { page, library, root };
}

async function dropFiles(page, selector, files) {
  await page.locator(selector).evaluate((target, list) => {
    const transfer = new DataTransfer();
    for (const { name, text } of list) transfer.items.add(new File([text], name));
    target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, files);
}

const uploads = (h) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === '/api/files');

export const tests = [
  {
    name: 'knowledge: dropping a.txt, b.pdf and c.docx skips one file and uploads two, each parsed',
    async run(h) {
      const { page, root } = await openLibrary(h);
      await page.getByRole('button', { name: '上传', exact: true }).click();
      await dropFiles(page, '[data-testid="knowledge-drop"]', [
        { name: 'a.txt', text: 'alpha' },
        { name: 'b.pdf', text: '%PDF' },
        { name: 'c.docx', text: 'docx' },
      ]);
      await visible(page, 'text=已跳过 1 个不支持的文件；知识库当前仅支持 .txt、.docx、.xlsx');
      const listed = page.locator('[data-testid="knowledge-upload-list"] li');
      assert.deepEqual(await listed.allInnerTexts().then((t) => t.map((x) => x.split('\n')[0])), ['a.txt', 'c.docx']);
      // the same file again is listed once
      await dropFiles(page, '[data-testid="knowledge-drop"]', [{ name: 'a.txt', text: 'alpha' }]);
      assert.equal(await listed.count(), 2);
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await page.locator('[data-testid="knowledge-upload"]').waitFor({ state: 'detached' });
      await visible(page, '[data-file="c.docx"]');
      const stored = h.fake.state.files.list;
      assert.deepEqual(stored.map((f) => [f.name, f.folder_id, f.lib_id, f.vector_status]), [
        ['a.txt', root.id, null, 'success'],
        ['c.docx', root.id, null, 'success'],
      ]);
    },
  },
  {
    name: 'knowledge: a folder upload creates docs, then sub, and a failing upload stops the run keeping earlier files',
    async run(h) {
      const dir = mkdtempSync(join(tmpdir(), 'kb-folder-'));
      mkdirSync(join(dir, 'docs', 'sub'), { recursive: true });
      writeFileSync(join(dir, 'docs', 'a.txt'), 'first');
      writeFileSync(join(dir, 'docs', 'sub', 'b.txt'), 'second');
      writeFileSync(join(dir, 'docs', 'sub', 'c.txt'), 'third');
      h.fake.state.files = { list: [], nextId: 0, failNames: ['c.txt'] };
      const { page, library, root } = await openLibrary(h);
      await page.getByRole('button', { name: '上传', exact: true }).click();
      await page.getByRole('tab', { name: '文件夹' }).click();
      await page.locator('[data-testid="knowledge-upload-input"]').setInputFiles(join(dir, 'docs'));
      await visible(page, 'text=docs/sub/b.txt');
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await visible(page, '[data-testid="knowledge-upload-message"]:has-text("存储失败: c.txt")');
      const folders = knowledgeData(h.fake.state).folders[library.id];
      const docs = folders.find((f) => f.name === 'docs');
      const sub = folders.find((f) => f.name === 'sub');
      assert.equal(docs.parent_id, root.id);
      assert.equal(sub.parent_id, docs.id);
      const created = h.fake.requests().filter((r) => r.method === 'POST' && r.path.endsWith('/folders')).map((r) => JSON.parse(r.body).name);
      assert.deepEqual(created, ['docs', 'sub']);
      assert.deepEqual(h.fake.state.files.list.map((f) => [f.name, f.folder_id, f.vector_status]), [
        ['a.txt', docs.id, 'success'],
        ['b.txt', sub.id, 'success'],
      ]);
      assert.equal(uploads(h).length, 3);
    },
  },
  {
    name: 'knowledge: the search switch of a file with 0 chunks is disabled, a failed parse can start again',
    async run(h) {
      const { page } = await openLibrary(h, [
        { name: 'empty.txt', chunks: 0, vector_status: 'failed' },
        { name: 'ready.txt', chunks: 5, vector_status: 'success' },
      ]);
      const off = page.getByRole('switch', { name: 'empty.txt停用检索' });
      assert.equal(await off.isDisabled(), true);
      assert.equal(await off.locator('..').getAttribute('title'), '解析完成后才能启用检索');
      await page.getByRole('switch', { name: 'ready.txt停用检索' }).click();
      await visible(page, '[role="switch"][aria-label="ready.txt启用检索"]');
      assert.equal(h.fake.state.files.list[1].vector_status, 'disabled');
      await page.getByRole('button', { name: 'empty.txt 开始解析' }).click();
      await waitFor(() => h.fake.state.files.list[0].vector_status === 'success', { what: 'parsed' });
      await visible(page, '[data-file="empty.txt"] [aria-label="已解析，可问答"]');
    },
  },
  {
    name: 'knowledge: the settings save button follows real changes only and a trimmed tag is added once',
    async run(h) {
      const { page, library } = await openLibrary(h);
      knowledgeData(h.fake.state).settings[library.id] = { name: '手册', description: '', tags: ['旧'] };
      await page.getByRole('button', { name: '配置', exact: true }).click();
      await visible(page, '[data-testid="knowledge-settings"]');
      const save = page.getByRole('button', { name: '保存配置' });
      await page.getByRole('textbox', { name: '名称' }).fill('手册二');
      assert.equal(await save.isEnabled(), true);
      await page.getByRole('textbox', { name: '名称' }).fill('手册');
      assert.equal(await save.isEnabled(), false, 'changed back: nothing to save');
      // an emptied number field never sends null
      await page.getByRole('spinbutton', { name: 'Top K' }).fill('');
      await page.getByRole('textbox', { name: '名称' }).fill('手册二');
      assert.equal(await save.isEnabled(), false);
      await page.getByRole('spinbutton', { name: 'Top K' }).fill('5');
      const tagField = page.getByPlaceholder('输入标签后回车');
      await tagField.fill('  新标签 ');
      await tagField.press('Enter');
      await tagField.fill('新标签');
      await page.getByRole('button', { name: '添加', exact: true }).click();
      await visible(page, 'button:has-text("新标签 ×")');
      assert.equal(await page.locator('button:has-text("新标签 ×")').count(), 1);
      await save.click();
      await visible(page, 'text=配置已保存');
      const stored = knowledgeData(h.fake.state).settings[library.id];
      assert.deepEqual([stored.name, stored.top_k, stored.tags, stored.delimiter], ['手册二', 5, ['旧', '新标签'], '\\n\\n']);
      assert.equal(await save.isEnabled(), false);
    },
  },
  {
    name: 'knowledge: the retrieval test shows 0.876 as 88% and writes no setting',
    async run(h) {
      const { page, library } = await openLibrary(h);
      knowledgeData(h.fake.state).hits[library.id] = [
        { id: 'h1', title: '', content: '第一行\n第二行', similarity: 0.876, source_path: '手册/a.txt' },
        { id: 'h2', title: 'low.txt', content: 'low', similarity: 0.1, source_path: '手册/low.txt' },
      ];
      await page.getByRole('button', { name: '检索测试' }).click();
      await visible(page, 'text=尚未运行测试，结果会显示在这里');
      const run = page.getByRole('button', { name: '运行测试' });
      assert.equal(await run.isDisabled(), true, 'blank query');
      await page.getByPlaceholder('输入要验证的问题或关键词').fill(' 入职 ');
      await page.getByPlaceholder('输入要验证的问题或关键词').press('Enter');
      await visible(page, '[data-testid="knowledge-hit"]');
      const hit = page.locator('[data-testid="knowledge-hit"]');
      assert.equal(await hit.count(), 1);
      assert.match(await hit.innerText(), /未命名文件\s+88%\s+第一行\n第二行\s+手册\/a\.txt/);
      const search = h.fake.requests().find((r) => r.path.endsWith('/search'));
      assert.deepEqual(JSON.parse(search.body), { query: '入职', limit: 10, similarity_threshold: 0.2 });
      assert.equal(h.fake.requests().some((r) => r.method === 'PUT'), false);
      assert.equal(knowledgeData(h.fake.state).settings[library.id], undefined);
    },
  },
  {
    name: 'knowledge: in the chunk viewer select-all under a filter and a search disables only the visible chunks',
    async run(h) {
      const { page } = await openLibrary(h, [{ name: 'notes.txt', chunks: 4, vector_status: 'success', content: Buffer.from('原文 <b>粗体</b>') }]);
      const fileId = h.fake.state.files.list[0].id;
      knowledgeData(h.fake.state).chunks[fileId] = [
        { index: 0, content: '季度报告 一' },
        { index: 1, content: '季度报告 二', enabled: true, tags: ['财务'] },
        { index: 2, content: '会议纪要', enabled: true },
        { index: 3, content: '季度报告 三', enabled: false },
      ];
      await page.locator('[data-file="notes.txt"] button', { hasText: 'notes.txt' }).click();
      await visible(page, '[data-testid="chunk-viewer"]');
      assert.equal(await page.locator('[data-testid="chunk-badge"]').innerText(), '4 个切片');
      await visible(page, '[data-testid="chunk-source"] pre');
      assert.equal(await page.locator('[data-testid="chunk-source"] pre').innerText(), '原文 <b>粗体</b>');
      await page.getByRole('button', { name: '已启用', exact: true }).first().click();
      await page.getByPlaceholder('搜索切片内容').fill(' 报告 ');
      assert.deepEqual(await page.locator('[data-chunk]').evaluateAll((rows) => rows.map((r) => r.dataset.chunk)), ['0', '1']);
      await page.getByRole('button', { name: '全选' }).click();
      await visible(page, 'text=已选择 2 段');
      await page.locator('[data-testid="chunk-bar"]').getByRole('button', { name: '禁用' }).click();
      await page.locator('[data-testid="chunk-bar"]').waitFor({ state: 'detached' });
      assert.deepEqual(knowledgeData(h.fake.state).annotations.map(({ indexes, enabled }) => ({ indexes, enabled })), [
        { indexes: [0, 1], enabled: false },
      ]);
      await visible(page, 'text=没有匹配的切片');
      await page.getByRole('button', { name: '返回文件列表' }).click();
      await visible(page, '[data-testid="knowledge-files"]');
    },
  },
  {
    name: 'knowledge: an HTML source shows as text, a PDF shows the no-preview note, an unparsed file offers parsing',
    async run(h) {
      const { page } = await openLibrary(h, [
        { name: 'page.html', mime: 'text/html', chunks: 1, vector_status: 'success', content: Buffer.from('<h1 id="injected">标题</h1><script>window.ran=1</script>') },
        { name: 'scan.pdf', mime: 'application/pdf', chunks: 0, vector_status: '' },
      ]);
      const [html, pdf] = h.fake.state.files.list;
      knowledgeData(h.fake.state).chunks[html.id] = [{ index: 0, content: '标题' }];
      await page.locator('[data-file="page.html"] button', { hasText: 'page.html' }).click();
      await visible(page, '[data-testid="chunk-source"] pre');
      assert.match(await page.locator('[data-testid="chunk-source"] pre').innerText(), /^<h1 id="injected">标题<\/h1><script>/);
      assert.equal(await page.locator('#injected').count(), 0);
      assert.equal(await page.evaluate(() => window.ran), undefined);
      await page.getByRole('button', { name: '返回文件列表' }).click();
      await page.locator('[data-file="scan.pdf"] button', { hasText: 'scan.pdf' }).click();
      await visible(page, 'text=此文件格式暂不支持原文文本预览；右侧仍会显示解析后实际入库的切片。');
      await visible(page, 'text=请先解析此文件');
      assert.equal(await page.locator('[data-testid="chunk-badge"]').innerText(), '尚未解析');
      await page.getByRole('button', { name: '开始解析' }).click();
      await waitFor(() => h.fake.requests().some((r) => r.method === 'POST' && r.path === `/api/files/${pdf.id}/chunk`), { what: 'parse start' });
    },
  },
  {
    name: 'knowledge: a developer key with a blank name is 默认密钥 and its secret shows once, never stored or sent',
    async run(h) {
      const page = await openHome(h);
      await page.getByRole('button', { name: '获取 Key' }).click();
      await visible(page, 'text=还没有 API Key。创建一个密钥以开始调用 API。');
      await page.getByPlaceholder('例如：知识库集成').fill('   ');
      await page.getByRole('button', { name: '创建新密钥' }).click();
      const secretBox = page.locator('[data-testid="created-key-text"]');
      await secretBox.waitFor();
      const secret = await secretBox.innerText();
      assert.match(secret, /^qmk_[0-9a-f]{32}$/);
      const created = h.fake.requests().find((r) => r.method === 'POST' && r.path === '/api/developer-keys');
      assert.deepEqual(JSON.parse(created.body), { label: '默认密钥' });
      const row = page.locator('[data-key="默认密钥"]');
      await row.waitFor();
      assert.match(await row.innerText(), /qmk_••••••••（完整 Key 仅在创建时显示）/);
      assert.equal(await page.locator('[data-testid="key-dialog"] input').count(), 1, 'the secret is never in an input');
      const afterCreation = h.fake.requests().length;
      await page.getByRole('button', { name: '完成' }).click();
      await page.locator('[data-testid="key-dialog"]').waitFor({ state: 'detached' });
      await page.getByRole('button', { name: '获取 Key' }).click();
      await visible(page, '[data-key="默认密钥"]');
      assert.equal(await secretBox.count(), 0);
      assert.equal((await page.content()).includes(secret), false);
      // leave the workspace and come back, so caches and usage batches get their chance
      await page.getByRole('button', { name: '关闭' }).click();
      await page.locator('[data-nav="tasks"]').click();
      await page.locator('[data-nav="files"]').click();
  await page.getByRole('tab', { name: '知识库' }).click();
      await visible(page, '[data-testid="knowledge-home"]');
      const later = h.fake.requests().slice(afterCreation);
      assert.equal(later.some((r) => r.target.includes(secret) || r.body.includes(secret) || JSON.stringify(r.headers).includes(secret)), false);
      const stored = await page.evaluate(() => JSON.stringify([{ ...localStorage }, { ...sessionStorage }]));
      assert.equal(stored.includes(secret), false);
    },
  },
  {
    name: 'knowledge: an app grant for all libraries asks first; selected libraries with none is refused before any call',
    async run(h) {
      h.fake.state.ui = { ...defaultUiData(), installedApps: [
        { id: 'contract-helper', name: '合同助手', manifest: { scopes: ['knowledge:search'] } },
        { id: 'game', name: '小游戏', manifest: { scopes: ['storage'] } },
        { id: 'sales-bot', name: 'sales bot', manifest: { scopes: ['knowledge:search'] } },
      ] };
      const lib = addLibrary(h.fake.state, { name: '合同库' });
      addLibrary(h.fake.state, { name: '产品库' });
      const page = await openHome(h);
      await page.getByRole('button', { name: '应用授权' }).click();
      await visible(page, '[data-testid="knowledge-grants"]');
      await visible(page, 'text=共 2 个可授权应用');
      const save = page.getByRole('button', { name: '保存更改' });
      assert.equal(await save.isDisabled(), true);
      // selected with none: the draft is unchanged, so pick one and drop it again is still unchanged
      await page.getByRole('checkbox', { name: '合同库' }).check();
      await page.getByRole('checkbox', { name: '合同库' }).uncheck();
      assert.equal(await save.isDisabled(), true);
      // choose all, then cancel the confirmation: nothing is sent
      await page.getByRole('radio', { name: /全部知识库/ }).click();
      await visible(page, 'text=此范围会自动包含未来的知识库');
      await visible(page, '[data-app="contract-helper"] [title="有未保存的修改"]');
      await save.click();
      await visible(page, '[data-testid="dialog"]:has-text("允许访问全部知识库？")');
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '取消' }).click();
      assert.equal(h.fake.requests().some((r) => r.method === 'PUT'), false);
      await save.click();
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确认授权' }).click();
      await visible(page, 'text=合同助手的知识库访问范围已保存。');
      const put = h.fake.requests().find((r) => r.method === 'PUT');
      assert.equal(put.path, '/api/knowledge/app-grants/contract-helper');
      assert.deepEqual(JSON.parse(put.body), { app_id: 'contract-helper', access_mode: 'all', permissions: ['search'], knowledge_base_ids: [] });
      await visible(page, '[data-app="contract-helper"]:has-text("全部知识库")');
      // selected with no library is refused before any call
      await page.getByRole('radio', { name: /指定知识库/ }).click();
      await save.click();
      await visible(page, '[data-testid="dialog"]:has-text("按指定知识库授权时，至少选择一个知识库。")');
      await page.locator('[data-testid="dialog"]').getByRole('button', { name: '确定' }).click();
      assert.equal(h.fake.requests().filter((r) => r.method === 'PUT').length, 1);
      await page.getByRole('checkbox', { name: '合同库' }).check();
      await save.click();
      await waitFor(() => h.fake.requests().filter((r) => r.method === 'PUT').length === 2, { what: 'second save' });
      assert.deepEqual(JSON.parse(h.fake.requests().filter((r) => r.method === 'PUT')[1].body).knowledge_base_ids, [lib.id]);
    },
  },
  {
    name: 'knowledge: a default model that is no longer offered reads 未配置; a failed model list clears nothing',
    async run(h) {
      const seedModels = () =>
        Object.assign(modelsData(h.fake.state), {
          chat: ['qwen-max'],
          gen: { image: [], video: [], embedding: [{ id: 'bge-m3', label: 'BGE' }], audio: [{ id: 'tts-new', label: 'TTS' }], realtime_voice: [] },
          providerSettings: { llm: { provider: 'cloud', model: 'qwen-max' }, embedding: { provider: 'cloud', model: 'bge-m3' }, tts: { provider: 'cloud', model: 'tts-old' } },
        });
      seedModels();
      let page = await openHome(h);
      await page.getByRole('button', { name: '模型供应商' }).click();
      await visible(page, '[data-testid="knowledge-models"]');
      await visible(page, '[data-slot="tts"]:has-text("未配置")');
      assert.match(await page.locator('[data-slot="tts"]').innerText(), /请选择模型/);
      assert.match(await page.locator('[data-slot="llm"]').innerText(), /LLM\*\s+qwen-max\s+cloud/);
      await page.locator('[data-slot="tts"]').click();
      await visible(page, 'text=正在为 TTS 选择模型');
      await page.getByRole('button', { name: 'TTS 1' }).click();
      await page.locator('[data-candidate="tts-new"]').getByRole('button', { name: '选择' }).click();
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await visible(page, '[data-testid="models-message"]:has-text("已保存")');
      const saved = modelsData(h.fake.state).providerSettings;
      assert.deepEqual([saved.llm, saved.tts], [{ provider: 'cloud', model: 'qwen-max' }, { provider: 'cloud', model: 'tts-new' }]);

      // the chat model list fails: the LLM slot keeps its model and so does the next save
      await page.close();
      h.fake.script({ method: 'GET', path: '/api/models', reply: { status: 500, json: { error: 'down' } }, times: 5 });
      page = await openHome(h);
      await page.getByRole('button', { name: '模型供应商' }).click();
      await visible(page, '[data-slot="llm"]:has-text("qwen-max")');
      await waitFor(() => h.fake.requests().filter((r) => r.path === '/api/gen-models').length >= 2, { what: 'gen models read' });
      await page.getByRole('button', { name: '保存', exact: true }).click();
      await waitFor(() => h.fake.requests().filter((r) => r.method === 'PUT').length === 2, { what: 'second save' });
      assert.deepEqual(modelsData(h.fake.state).providerSettings.llm, { provider: 'cloud', model: 'qwen-max' });
    },
  },
  {
    name: 'knowledge: the data source catalogue lists the planned sources and does nothing',
    async run(h) {
      const page = await openHome(h);
      await page.getByRole('button', { name: '数据源' }).click();
      await visible(page, 'text=暂未添加任何数据源');
      assert.deepEqual(await page.locator('[data-source]').evaluateAll((cards) => cards.map((c) => c.dataset.source)), [
        'notion', 'feishu', 'tencent_docs', 'dingtalk', 'huawei_cloud', 'mysql', 'elasticsearch',
      ]);
      const before = h.fake.requests().length;
      await page.locator('[data-source="mysql"]').click();
      assert.equal(h.fake.requests().length, before);
      await page.getByRole('button', { name: '返回知识库' }).click();
      await visible(page, '[data-testid="knowledge-home"]');
    },
  },
];
