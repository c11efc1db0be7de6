// The designer chat the chat specs open: its session, how to reach it, and how to send a line.
import { defaultUiData } from '@quillmar/fake-device/services/ui.js';

export const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

export const DESIGNER_SESSION = { id: 'session-designer', agent_id: 'image-designer', title: '图片设计师', created_at: '2026-12-10T01:00:00Z', updated_at: '2026-12-10T01:00:00Z' };
export const POSTER_TOPIC = { id: 'topic-d', session_id: DESIGNER_SESSION.id, title: '海报' };

/**
 * Seeds the designer session with `topic` (and any other ui data), then opens it through the sidebar
 * search; `open` goes to the harness's `open`.
 */
export async function openChat(h, topic, ui = {}, open = {}) {
  h.fake.state.ui = { ...defaultUiData(), sessions: [DESIGNER_SESSION], topics: [topic], ...ui };
  const { page } = await h.open(open);
  await visible(page, '[data-testid="sidebar"]');
  await page.locator('[data-testid="sidebar-search"]').click();
  await page.locator('[cmdk-item]:has-text("图片设计师")').first().click();
  await visible(page, '[data-testid="chat-screen"]');
  return page;
}

export async function send(page, text) {
  await page.locator('[data-testid="chat-input"]').fill(text);
  await page.locator('[data-testid="chat-input"]').press('Enter');
}
