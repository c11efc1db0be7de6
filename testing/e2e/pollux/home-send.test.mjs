// The home tab in the real pollux under Xvfb: a typed message creates the conversation on the fake
// device, the chat tab opens and the first turn reaches the fake's live socket.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { signIn, startStage, until as untilWithin, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-home-');
  ({ driver, device: fake } = stage);
});

after(() => stage?.stop());

// React reads the value through the native setter and an input event
const TYPE = `
  var box = document.querySelector('[data-testid=home-input]');
  Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(box, arguments[0]);
  box.dispatchEvent(new Event('input', { bubbles: true }));
`;

test('a message typed on the home tab starts a conversation that reaches the live socket', async () => {
  await signIn(driver, fake);
  await driver.execute('document.querySelector("[data-nav=home]").click();');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=home-input]");', 'the home composer');
  await driver.execute(TYPE, ['帮我排一周的朋友圈']);
  await untilInPage(driver, 'return !document.querySelector("[data-testid=home-send]").disabled;', 'the send button');
  await driver.execute('document.querySelector("[data-testid=home-send]").click();');
  const created = () => fake.requests().find((r) => r.method === 'POST' && r.path === '/api/sessions');
  await untilWithin(() => created(), 'the new session', 30000);
  assert.equal(JSON.parse(created().body).title, '帮我排一周的朋友圈');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=chat-screen]");', 'the chat tab');
  const turn = () => fake.live.received.find((f) => f.type === 'chat');
  await untilWithin(() => turn(), 'the first turn on the live socket', 30000);
  assert.equal(turn().input, '帮我排一周的朋友圈');
});
