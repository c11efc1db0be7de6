// The canvas agent in the real pollux under Xvfb: a scripted turn from the fake device calls a
// page tool, and the node it adds lands on the open canvas and in its saved record.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { agentEvent, defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { signIn, startStage, until, untilInPage } from '../../../desktop/tests/webhost_e2e/stage.mjs';
import { clickButton, openCanvasLink } from './canvasSteps.mjs';

const binary = process.env.POLLUX_BINARY;
let stage, driver, fake;

before(async () => {
  assert.ok(binary, 'POLLUX_BINARY names the program under test');
  stage = await startStage(binary, 'pollux-canvas-agent-');
  ({ driver, device: fake } = stage);
  await signIn(driver, fake);
});

after(async () => {
  await stage?.stop();
});

test('a scripted agent turn adds a text node to the open canvas', { timeout: 120000 }, async () => {
  putCanvases(fake.state, [canvasRecord('canvas-agent', '智能体画布', [canvasNode('a', 'text', -500, -150, 340, 240, 'A', { content: 'a' })])]);
  fake.state.appsArea = {
    ...(fake.state.appsArea ?? defaultAppsData()),
    agentScript: [
      agentEvent('session', { session_id: 'sp1' }),
      agentEvent('chat', { type: 'assistant.delta', text: '这就加上。' }, 2),
      agentEvent('site_tool_call', { name: 'canvas_add_text', args: { text: '来自智能体的文字', x: 80, y: 40 }, call_id: 'pc1' }),
    ],
  };

  await openCanvasLink(driver, '智能体画布');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=canvas-board] [data-node-id]");', 'the canvas board');
  await until(() => clickButton(driver, 'Agent'), 'the agent button');
  await untilInPage(driver, 'return !!document.querySelector("[data-testid=agent-input]");', 'the agent panel');
  // a React-controlled field takes a value through the native setter and an input event
  await driver.execute(
    `var t = document.querySelector('[data-testid=agent-input]');
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(t, arguments[0]);
     t.dispatchEvent(new Event('input', { bubbles: true }));`,
    ['加一段文字'],
  );
  await until(() => clickButton(driver, '发送'), 'the send button');

  await untilInPage(driver, 'return document.body.innerText.indexOf("这就加上。") >= 0;', 'the streamed answer');
  const posted = await until(() => (fake.state.appsArea.toolResults ?? []).find((r) => r.call_id === 'pc1'), 'the tool result');
  const { nodeId } = JSON.parse(posted.result);
  assert.equal(posted.session_id, 'sp1');
  await untilInPage(driver, `return !!document.querySelector('[data-node-id="${nodeId}"]');`, 'the new node on the board');
  const saved = await until(() => fake.state.canvas.docs['canvas-agent'].nodes.find((n) => n.id === nodeId), 'the saved node');
  assert.equal(saved.metadata.composerContent, '来自智能体的文字');
});
