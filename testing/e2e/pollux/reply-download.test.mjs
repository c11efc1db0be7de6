// A reply's file step in the real pollux under Xvfb: "下载" reads the file from the agent's
// workspace on the fake device, the host's save_download writes it into the private home's
// Downloads folder, and the page says "已保存" with that path.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { startFakeDevice } from '@quillmar/fake-device';
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
const TOPIC = { id: 'topic-files', session_id: SESSION.id, title: '清单' };
const WORKSPACE = 'ws-files';
const CONTENT = '第一行\n第二行\n';
let stage, driver, home;

async function startDevice({ env }) {
  const device = await startFakeDevice();
  device.state.ui = { ...defaultUiData(), sessions: [SESSION], topics: [TOPIC] };
  device.state.workspaces = {
    list: [{ id: WORKSPACE, name: '工作区', nas_path: `/nas/workspaces/${WORKSPACE}` }],
    folders: { [WORKSPACE]: { 'out/清单.txt': { data_b64: Buffer.from(CONTENT).toString('base64'), mtime: 0 } } },
  };
  const at = (n) => `2026-12-10T02:00:0${n}Z`;
  device.state.messages.push(
    { id: 'm-1', topic_id: TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '给我清单' }], created_at: at(1) },
    {
      id: 'm-2',
      topic_id: TOPIC.id,
      thread_id: '',
      role: 'assistant',
      content: [{ type: 'text', text: '清单已导出。' }],
      created_at: at(2),
      tools: [{ id: 'f1', name: 'file_export', status: 'success', render: 'file', args: { description: '导出' }, result: { workspace_id: WORKSPACE, path: 'out/清单.txt', name: '清单.txt', size: 20 } }],
    },
  );
  return { device, env, close: () => device.close() };
}

async function element(css) {
  const found = await until(() => driver.findElement(css).catch(() => null), css);
  return found[ELEMENT];
}

const click = async (css) => driver.request('POST', `${driver.session}/element/${await element(css)}/click`, {});

/** Marks the first element matching `css` whose text includes `text`, then clicks it. */
async function clickText(css, text, what) {
  await untilInPage(
    driver,
    'var wanted = arguments[1]; var el = [...document.querySelectorAll(arguments[0])].find(function (e) { return e.innerText.includes(wanted); }); if (el) el.setAttribute("data-e2e-target", "1"); return !!el;',
    what,
    { args: [css, text] },
  );
  await click('[data-e2e-target="1"]');
  await driver.execute('document.querySelectorAll("[data-e2e-target]").forEach(function (e) { e.removeAttribute("data-e2e-target"); });');
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-reply-download-', startDevice);
  ({ driver, home } = stage);
  await signIn(driver, stage.device);
});

after(() => stage?.stop());

test('a file step of a reply saves through the host into Downloads and says where', async () => {
  await click('[data-testid="sidebar-search"]');
  await clickText('[cmdk-item]', '图片设计师', 'the designer in the search');
  await untilInPage(driver, 'return [...document.querySelectorAll("[data-testid=chat-message][data-role=assistant]")].some(function (e) { return e.innerText.includes("清单已导出。"); });', 'the stored reply');
  await click('[data-step-chain] > button[aria-expanded]');
  await click('[data-step="file_export"] button[aria-expanded]');
  await clickText('[data-file-row] button', '下载', 'the download button');

  const saved = path.join(home, 'Downloads', '清单.txt');
  await until(() => existsSync(saved) && readFileSync(saved, 'utf8') === CONTENT, 'the saved file', 30000);
  const shown = await untilInPage(
    driver,
    'var d = document.querySelector("[role=alertdialog], [role=dialog]"); return d && d.innerText.includes("已保存") ? d.innerText : null;',
    'the saved notice',
  );
  assert.ok(shown.includes(`已保存到下载目录:\n${saved}`), shown);
});
