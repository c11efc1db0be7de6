// Agent cards in a reply, in Chromium against the fake device: a visual pie, an A2UI surface that
// sends once, and the short-video account list's batch instruction.
import assert from 'node:assert/strict';
import { waitFor } from '../harness.mjs';
import { POSTER_TOPIC, openChat, send, visible } from '../chatKit.mjs';

/** A scenario answering `input` with tool results, then a line of text. */
function scenario(input, results) {
  const steps = [{ afterMs: 0, frame: { type: 'heartbeat' } }];
  results.forEach(({ name, args = {}, data, render }, index) => {
    const id = `card${index}`;
    steps.push({ afterMs: 5, frame: { type: 'tool.call', call: { id, name, args } } });
    steps.push({ afterMs: 5, frame: { type: 'tool.result', result: { id, failed: false, ...(render ? { render } : {}), data } } });
  });
  steps.push({ afterMs: 5, frame: { type: 'assistant.delta', text: '好了。' } });
  steps.push({ afterMs: 5, frame: { type: 'done', finish: 'stop' } });
  return { match: { input }, steps };
}

const chatInputs = (h) => h.fake.live.received.filter((f) => f.type === 'chat').map((f) => f.input);

export const tests = [
  {
    name: 'cards: a pie of 1, 1, 1 shows 34 %, 33 %, 33 % and an invalid spec draws no card',
    async run(h) {
      h.fake.state.chat.scenarios.push(
        scenario('画饼', [
          { name: 'render_visual', args: { type: 'pie' }, data: { type: 'pie', title: '渠道', items: [{ label: '甲', value: 1 }, { label: '乙', value: 1 }, { label: '丙', value: 1 }] } },
          { name: 'render_visual', args: { type: 'funnel' }, data: { type: 'funnel', title: '坏漏斗', items: [{ label: 'a', value: 1 }] } },
        ]),
      );
      const page = await openChat(h, POSTER_TOPIC);
      await send(page, '画饼');
      await visible(page, '[data-card="visual"][data-visual-type="pie"]');
      assert.equal(await page.locator('[data-card="visual"] svg[role="img"]').getAttribute('aria-label'), '饼图:甲 34%、乙 33%、丙 33%');
      await visible(page, 'text=好了。');
      assert.equal(await page.locator('[data-card="visual"]').count(), 1);
    },
  },
  {
    name: 'cards: an A2UI button sends once and a surface never created shows nothing',
    async run(h) {
      const surfaceId = 'plan';
      const messages = [
        { version: 'v0.9', createSurface: { surfaceId, catalogId: 'https://a2ui.quillmar.internal/a2ui/catalogs/boss/v0.json' } },
        {
          version: 'v0.9',
          updateComponents: {
            surfaceId,
            components: [
              { id: 'root', component: 'Column', children: ['title', 'ok'] },
              { id: 'title', component: 'Text', text: '确认本周计划？' },
              { id: 'okLabel', component: 'Text', text: '就这样' },
              { id: 'ok', component: 'Button', variant: 'primary', child: 'okLabel', action: { event: { name: 'send_message', context: { text: '按计划执行' } } } },
            ],
          },
        },
      ];
      h.fake.state.chat.scenarios.push(
        scenario('卡片', [
          { name: 'render_a2ui', data: { surfaceId, messages } },
          { name: 'render_a2ui', data: { surfaceId: 'ghost', messages: messages.slice(1) } },
        ]),
      );
      const page = await openChat(h, POSTER_TOPIC);
      const warnings = [];
      page.on('console', (message) => message.type() === 'warning' && warnings.push(message.text()));
      await send(page, '卡片');
      await visible(page, '.quillmar-a2ui >> text=确认本周计划？');
      const button = page.locator('.quillmar-a2ui button:has-text("就这样")');
      await button.dblclick();
      await visible(page, '.quillmar-a2ui >> text=已发送');
      await waitFor(() => chatInputs(h).includes('按计划执行'), { what: 'the card’s message' });
      assert.equal(chatInputs(h).filter((input) => input === '按计划执行').length, 1);
      assert.equal(await page.locator('.quillmar-a2ui').count(), 1);
      assert.ok(warnings.some((text) => text.includes('[render_a2ui] 卡片渲染失败,已隐藏')), warnings.join('\n'));
    },
  },
  {
    name: 'cards: the account list composes its batch instruction byte for byte',
    async run(h) {
      h.fake.state.chat.scenarios.push(
        scenario('找账号', [
          {
            name: 'douyin_user_search',
            render: 'douyin-users',
            data: { users: [{ secUserId: 'MS4a', name: '甲店', bio: '家居', relationStatus: '相互关注' }, { secUserId: 'MS4b', name: '', bio: '' }] },
          },
        ]),
      );
      const page = await openChat(h, POSTER_TOPIC);
      await send(page, '找账号');
      await visible(page, '[data-card="douyin-users"]');
      await visible(page, 'text=好了。');
      const boxes = page.locator('[data-card="douyin-users"] input[type="checkbox"]');
      await boxes.nth(0).check();
      await boxes.nth(1).check();
      await page.locator('[data-card="douyin-users"] button:has-text("点赞")').click();
      await page.locator('[data-card="douyin-users"] button:has-text("开始")').click();
      const expected =
        '对下面这些抖音账号各自最新发布的 1 条作品(不算置顶):点赞。\n' +
        '- 甲店(secUserId: MS4a)\n' +
        '- 未命名账号(secUserId: MS4b)\n' +
        '取到作品后把这些动作一次性全部调用,系统会弹一张确认卡给我,不用另外再问我。';
      await waitFor(() => chatInputs(h).includes(expected), { what: 'the batch instruction' });
    },
  },
];
