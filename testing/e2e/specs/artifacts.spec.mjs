// Artifacts in Chromium: the newest reply's html, svg, mermaid or React block runs in the runner
// origin's frame (its inline script included; the diagram and component libraries inlined in the
// runner page), with no policy violation on the app page.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { POSTER_TOPIC, openChat, send, visible } from '../chatKit.mjs';

const reply = (input, text) => ({
  match: { input },
  steps: [
    { afterMs: 0, frame: { type: 'heartbeat' } },
    { afterMs: 5, frame: { type: 'assistant.delta', text } },
    { afterMs: 5, frame: { type: 'done', finish: 'stop' } },
  ],
});

export const tests = [
  {
    name: 'artifacts: an unterminated html block runs its inline script in the runner; closing holds until a newer reply',
    async run(h) {
      h.fake.state.chat.scenarios.push(
        reply('做页面', '给你：\n```html\n<p id="out">等待</p><script>document.getElementById("out").textContent = "脚本跑了 " + (6 * 7);</script>'),
        reply('再来', '```svg\n<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><circle id="dot" cx="20" cy="20" r="10"/></svg>\n```'),
      );
      const page = await openChat(h, POSTER_TOPIC);
      await send(page, '做页面');
      await visible(page, '[data-testid="artifact-panel"]');
      const frame = page.frameLocator('iframe[title="artifact-preview"]');
      await frame.locator('text=脚本跑了 42').waitFor({ timeout: 15000 });
      const flags = await page.locator('iframe[title="artifact-preview"]').getAttribute('sandbox');
      assert.equal(flags, 'allow-scripts allow-pointer-lock allow-modals allow-popups');
      assert.equal(await page.locator('iframe[title="artifact-preview"]').getAttribute('referrerpolicy'), 'no-referrer');
      await page.locator('[data-testid="artifact-panel"] button:has-text("关闭")').click();
      await page.locator('[data-testid="artifact-panel"]').waitFor({ state: 'detached' });
      await send(page, '再来');
      await visible(page, '[data-testid="artifact-panel"]');
      await frame.locator('#dot').waitFor({ timeout: 15000 });
      await waitFor(async () => (await page.locator('[data-testid="artifact-panel"]').innerText()).includes('svg'), { what: 'the svg chip' });
    },
  },
  {
    name: 'artifacts: a mermaid diagram and a tsx component render inside the runner; a broken component says so',
    async run(h) {
      h.fake.state.chat.scenarios.push(
        reply('画图', '```mermaid\ngraph TD\n  甲[开始] --> 乙[结束]\n```'),
        reply('组件', '```tsx\nimport { useState } from "react";\nexport default function App(): JSX.Element {\n  const [n, setN] = useState<number>(1);\n  return <button onClick={() => setN(n + 1)}>计数 {n}</button>;\n}\n```'),
        reply('坏组件', '```jsx\nfunction Component() { throw new Error("坏了"); }\n```'),
      );
      const page = await openChat(h, POSTER_TOPIC);
      const frame = page.frameLocator('iframe[title="artifact-preview"]');
      await send(page, '画图');
      await frame.locator('svg text:has-text("开始"), svg :text("开始")').first().waitFor({ timeout: 20000 });
      assert.equal(await page.evaluate(() => typeof window.mermaid), 'undefined', 'the library never loads in the app page');
      await send(page, '组件');
      await frame.locator('button:has-text("计数 1")').click({ timeout: 20000 });
      await frame.locator('button:has-text("计数 2")').waitFor();
      assert.equal(await page.evaluate(() => typeof window.Babel), 'undefined');
      await send(page, '坏组件');
      await frame.locator('text=渲染错误: 坏了').waitFor({ timeout: 20000 });
    },
  },
  {
    name: 'artifacts: "新窗口打开" opens the runner page as a window of its own that runs the artifact',
    async run(h) {
      h.fake.state.chat.scenarios.push(reply('窗口', '```html\n<p id="w">窗口里 <script>document.write(String(7 * 6))</script></p>\n```'));
      const page = await openChat(h, POSTER_TOPIC);
      await send(page, '窗口');
      await visible(page, '[data-testid="artifact-panel"]');
      const [popup] = await Promise.all([
        page.context().waitForEvent('page'),
        page.locator('[data-testid="artifact-panel"] button:has-text("新窗口打开")').click(),
      ]);
      await popup.locator('#w:has-text("窗口里 42")').waitFor({ timeout: 15000 });
      assert.equal(new URL(popup.url()).origin, h.web.runnerUrl);
      assert.equal(await popup.evaluate(() => { try { return typeof window.opener.document; } catch { return 'unreachable'; } }), 'unreachable');
      // opaque as a window too: no storage of its own origin
      assert.equal(await popup.evaluate(() => { try { return String(localStorage.length); } catch { return 'refused'; } }), 'refused');
      await popup.close();
    },
  },
];

