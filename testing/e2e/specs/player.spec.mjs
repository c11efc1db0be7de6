// The short-video player overlay in Chromium: a work of a stored reply opens the platform's player
// frame with its fixed attributes, Escape closes it. The platform's address never leaves the test:
// every non-loopback request is answered by a stand-in page.
import assert from 'node:assert/strict';
import { POSTER_TOPIC, openChat, visible } from '../chatKit.mjs';

const works = {
  nickname: '小店日常',
  works: [
    { aweme_id: '7300000000000000001', title: '年终开箱', digg_count: 12800, comment_count: 320, play_count: 560000, create_time: 1797436800 },
    { aweme_id: '7300000000000000002', title: '门店探访', digg_count: 5400, comment_count: 88, play_count: 120000, create_time: 1797350400 },
  ],
};

function seedReply(h) {
  h.fake.state.messages.push(
    { id: 'm-ask', topic_id: POSTER_TOPIC.id, thread_id: '', role: 'user', content: [{ type: 'text', text: '看看作品。' }], created_at: '2026-12-10T02:00:00Z' },
    {
      id: 'm-works',
      topic_id: POSTER_TOPIC.id,
      thread_id: '',
      role: 'assistant',
      content: [{ type: 'text', text: '找到两条作品。' }],
      created_at: '2026-12-10T02:01:00Z',
      tools: [{ id: 'w1', name: 'douyin_user_works', render: 'douyin-works', args: {}, status: 'success', result: works }],
    },
  );
}

const isLoopback = (url) => ['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname) || url.hostname.endsWith('.invalid');

export const tests = [
  {
    name: 'player: a work opens the player frame with its fixed attributes and the work id; Escape closes it',
    async run(h) {
      seedReply(h);
      const page = await openChat(h, POSTER_TOPIC);
      const outside = [];
      await page.route((url) => !isLoopback(url), (route) => {
        outside.push(route.request().url());
        return route.fulfill({ status: 200, contentType: 'text/html', body: '<p>player</p>' });
      });
      await visible(page, 'text=找到两条作品。');
      await page.locator('[data-testid="douyin-work"]', { hasText: '年终开箱' }).click();
      const frame = page.locator('[data-testid="douyin-player"] iframe');
      await frame.waitFor();
      assert.equal(await frame.getAttribute('sandbox'), 'allow-scripts allow-same-origin allow-presentation');
      assert.equal(await frame.getAttribute('allow'), 'autoplay; fullscreen');
      assert.equal(await frame.getAttribute('referrerpolicy'), 'no-referrer');
      const src = new URL(await frame.getAttribute('src'));
      assert.equal(src.protocol, 'https:');
      assert.notEqual(src.origin, new URL(page.url()).origin);
      assert.equal(src.searchParams.get('vid'), '7300000000000000001');
      await page.keyboard.press('Escape');
      await page.locator('[data-testid="douyin-player"]').waitFor({ state: 'detached' });
      assert.ok(outside.every((url) => url.startsWith(src.origin)));
    },
  },
];
