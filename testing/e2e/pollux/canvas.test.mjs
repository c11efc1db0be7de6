// The content-creation tab in the real pollux under Xvfb: "/config" shows the device's platform
// models, and "导出配置" writes the configuration file through the host's save dialog.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { answerDialog } from '../../../desktop/tests/webhost_e2e/nativeDialog.mjs';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake;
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

after(() => stage?.stop());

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
