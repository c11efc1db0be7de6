// The content-creation tab in the real pollux under Xvfb: "/config" shows the device's platform
// models, "导出配置" and "导出当前画布" write their files through the host's save dialog, and text
// put on the X clipboard (by xclip) pastes into a canvas through the host's clipboard read.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { unzipSync } from 'fflate';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { answerDialog } from '../../../desktop/tests/webhost_e2e/nativeDialog.mjs';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';
import { openCanvasLink } from './canvasSteps.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake, clipboardOwner;
const inPage = (script, what, args = []) => untilInPage(driver, script, what, { args });

// Clicks the button named `label` (its text or its accessible label); false while there is none.
function clickButton(label) {
  return driver.execute(
    `var label = arguments[0];
     var b = Array.prototype.find.call(document.querySelectorAll('button'), function (x) {
       return x.textContent.trim() === label || x.getAttribute('aria-label') === label;
     });
     if (!b) return false; b.click(); return true;`,
    [label],
  );
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-canvas-');
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(async () => {
  clipboardOwner?.kill();
  await stage?.stop();
});

test('"/config" shows the platform models of the device', { timeout: 60000 }, async () => {
  await driver.execute('document.querySelector("[data-nav=image]").click();');
  await inPage('return !!document.querySelector("[data-testid=canvas-area]");', 'the canvas area');
  await until(() => clickButton('配置与用户偏好'), 'the configuration button');
  await inPage('return !!document.querySelector("[data-testid=canvas-config-page]");', 'the configuration page');
  const picker = await inPage(
    'var e = document.querySelector("[data-testid=picker-image]"); return e && e.innerText.indexOf("（Quillmar 平台）") >= 0 && e.innerText;',
    'the synced image model',
  );
  assert.match(picker, /万相 2（Quillmar 平台）/);
});

test('"导出配置" writes the configuration file through the save dialog', { timeout: 60000 }, async () => {
  const target = path.join(stage.home, 'infinite-canvas-config.json');
  await until(() => clickButton('导出配置'), 'the export button');
  await answerDialog(driver, target);
  const file = await until(() => existsSync(target) && readFileSync(target, 'utf8'), 'the written file');
  const written = JSON.parse(file);
  assert.equal(written.app, 'infinite-canvas');
  assert.equal(written.version, 1);
  assert.ok(Array.isArray(written.config.channels) && written.config.channels.length > 0);
  assert.ok(file.includes('\n  "app"'), 'two-space indentation');
});

// Reloads, then opens the canvas titled `title` from the content-creation tab and waits for its first node.
async function openCanvas(title) {
  await driver.execute('window.__staleCanvasPage = true; setTimeout(function () { location.reload(); }, 0);');
  await untilInPage(driver, 'return !window.__staleCanvasPage && !!document.querySelector("[data-testid=main-layout] [data-nav=image]");', 'the reloaded main layout', { timeout: 30000 });
  await openCanvasLink(driver, title);
  await inPage('return !!document.querySelector("[data-testid=canvas-board] [data-node-id]");', 'the canvas board');
}

test('clipboard text set outside the app pastes as a text node that survives a reload', { timeout: 90000 }, async () => {
  const text = '来自系统剪切板的文字';
  putCanvases(fake.state, [canvasRecord('canvas-clip', '剪切板画布', [canvasNode('a', 'text', -500, -150, 340, 240, 'A', { content: 'a', status: 'success' })])]);
  // xclip stays in the foreground (-quiet) and owns the selection until the test ends
  clipboardOwner = spawn('xclip', ['-quiet', '-selection', 'clipboard'], { stdio: ['pipe', 'ignore', 'ignore'] });
  clipboardOwner.stdin.end(text);
  await openCanvas('剪切板画布');
  await driver.execute('window.dispatchEvent(new KeyboardEvent("keydown", { key: "v", ctrlKey: true, bubbles: true }));');
  await inPage('return document.body.innerText.indexOf("已从剪切板添加文本") >= 0;', 'the paste notice');
  const pasted = await until(() => fake.state.canvas.docs['canvas-clip'].nodes.find((n) => n.metadata.content === text), 'the saved text node');
  assert.equal(pasted.type, 'text');
  await openCanvas('剪切板画布');
  await inPage(`return !!document.querySelector('[data-node-id="${pasted.id}"]');`, 'the pasted node after a reload');
});

test('"导出当前画布" writes a canvas archive through the save dialog', { timeout: 90000 }, async () => {
  putCanvases(fake.state, [canvasRecord('canvas-export', '导出的画布', [canvasNode('t', 'text', -200, -100, 340, 240, '文', { content: '要带走的文字', status: 'success' })])]);
  await openCanvas('导出的画布');
  await until(() => clickButton('打开画布菜单'), 'the canvas menu');
  await until(() => clickButton('导出当前画布'), 'the export item');
  const target = path.join(stage.home, 'exported-canvas.zip');
  await answerDialog(driver, target);
  const bytes = await until(() => existsSync(target) && readFileSync(target), 'the written archive');
  await inPage('return document.body.innerText.indexOf("已导出当前画布") >= 0;', 'the export notice');
  const manifest = JSON.parse(new TextDecoder().decode(unzipSync(new Uint8Array(bytes))['projects.json']));
  assert.deepEqual(manifest.projects.map((p) => [p.project.id, p.project.title]), [['canvas-export', '导出的画布']]);
  assert.equal(manifest.projects[0].project.nodes[0].metadata.content, '要带走的文字');
});
