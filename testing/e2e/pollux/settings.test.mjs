// The settings screen in the real pollux under Xvfb: Ctrl+, opens it, About shows what the
// framework reports, and the one-click update asks the real host for a client update.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { signIn, startStage, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake;
const until = (script, what, args = []) => untilInPage(driver, script, what, { args });

const text = (selector) => driver.execute('var e = document.querySelector(arguments[0]); return e ? e.innerText : null;', [selector]);

function clickButton(label) {
  return driver.execute(
    `var label = arguments[0];
     var b = Array.prototype.find.call(document.querySelectorAll('button'), function (x) { return x.textContent.trim() === label; });
     if (!b) return false; b.click(); return true;`,
    [label],
  );
}

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-settings-');
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(() => stage?.stop());

test('Ctrl+, opens the settings screen', async () => {
  await driver.request('POST', `${driver.session}/actions`, {
    actions: [
      {
        type: 'key',
        id: 'keyboard',
        actions: [
          { type: 'keyDown', value: '\uE009' },
          { type: 'keyDown', value: ',' },
          { type: 'keyUp', value: ',' },
          { type: 'keyUp', value: '\uE009' },
        ],
      },
    ],
  });
  await until('return !!document.querySelector("[data-testid=settings-screen]");', 'the settings screen');
});

test('About shows the name and version the framework reports', async () => {
  await driver.execute('document.querySelector("[data-section=about]").click();');
  await until('return !!document.querySelector("[data-testid=about-version]");', 'the version line');
  const identity = await driver.executeAsync(`function (done) {
    Promise.all([window.__POLLUX_BRIDGE__.invoke('plugin:app|name'), window.__POLLUX_BRIDGE__.invoke('plugin:app|version')]).then(done, function (e) { done(String(e)); });
  }`);
  assert.ok(Array.isArray(identity), `identity: ${identity}`);
  assert.equal(await text('[data-testid=about-name]'), identity[0]);
  assert.equal(await text('[data-testid=about-version]'), `v${identity[1]}`);
});

test('the one-click update without a device update reaches the host client check', async () => {
  assert.ok(await clickButton('一键更新'));
  const status = await until(
    `var e = document.querySelector('[data-testid=update-status]');
     var t = e ? e.innerText : '';
     return t && t !== '正在检查服务端与客户端更新…' ? t : null;`,
    'the check result',
  );
  assert.doesNotMatch(status, /仅桌面端可用/);
  assert.match(status, /^(服务端与客户端都已是最新版本。|均无可用更新\(检查有失败:.+\)。)$/);
  assert.ok(fake.requests().some((r) => r.path === '/api/system/update/check'));
});
