// The canvas the canvas specs open: seeded on the fake device and reached from the content-creation tab.
import { putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { agentEvent, defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { seedStorage } from './harness.mjs';

export const visible = (page, selector) => page.locator(selector).first().waitFor({ state: 'visible', timeout: 10000 });

// The side panel starts open and would cover nodes on the left.
export const PANEL_CLOSED = seedStorage({ 'canvas-side-panel-open': '0' });

/** The address that imports the fake device as the AI provider. */
export const configQuery = (h) => `#/x?apiKey=k-test&baseUrl=${encodeURIComponent(`${h.fake.url}/v1`)}`;

/** Goes to the content-creation tab and opens the canvas titled `title`; `configured` closes the dialog an address import opens first. */
export async function showCanvas(page, title, { configured = false } = {}) {
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="image"]').click();
  if (configured) {
    await visible(page, '[data-testid="config-dialog"]');
    await page.keyboard.press('Escape');
    await page.locator('[data-testid="config-dialog"]').waitFor({ state: 'detached' });
  }
  await page.locator('[data-testid="canvas-links"] button', { hasText: title }).click();
  await visible(page, '[data-testid="canvas-board"] [data-node-id]');
}

/** Seeds `record` and opens it; `configured` loads the page with the provider address import. Other options go to `h.open`. */
export async function openCanvas(h, record, { configured = false, ...options } = {}) {
  putCanvases(h.fake.state, [record]);
  const opened = await h.open({ ...(configured ? { query: configQuery(h) } : {}), ...options });
  await showCanvas(opened.page, record.title, { configured });
  return opened;
}

/** Sets the blocks the fake device streams on the next agent turns (see `agentEvent`). */
export const scriptAgent = (h, steps) => {
  h.fake.state.appsArea = { ...(h.fake.state.appsArea ?? defaultAppsData()), agentScript: steps };
};

/** One scripted call of the page tool `name`, answered under `id`. */
export const agentToolCall = (name, args, id) => agentEvent('site_tool_call', { name, args, call_id: id });

/** Opens the agent panel of the open canvas and sends `text` as one turn. */
export async function askAgent(page, text) {
  if (!(await page.getByTestId('agent-panel').isVisible())) await page.getByRole('button', { name: 'Agent', exact: true }).click();
  await page.getByTestId('agent-input').fill(text);
  await page.getByRole('button', { name: '发送' }).click();
}

/** The posted answer to the tool call `id` with the session it was posted in; undefined until it came. */
export function toolAnswer(h, id) {
  const posted = (h.fake.state.appsArea?.toolResults ?? []).find((r) => r.call_id === id);
  return posted && { session: posted.session_id, result: JSON.parse(posted.result) };
}

/** The posted answer to the tool call `id`, parsed; undefined until it came. */
export const toolResult = (h, id) => toolAnswer(h, id)?.result;

/** The workbench records the page stored in the device's key-value store `store`, parsed. */
export function storedRecords(h, store) {
  const kv = h.fake.state.appsArea?.kv?.['infinite-canvas'] ?? {};
  return Object.entries(kv)
    .filter(([key]) => key.includes(`${store}::`) && !key.endsWith('__index__'))
    .map(([, value]) => (typeof value === 'string' ? JSON.parse(value) : value));
}

/**
 * Shows the content-creation tab at the area route `path` ("/runs", "/assets", …). The area keeps its
 * routes in memory and some pages have no link, so this moves the area's own router: the location the
 * area component holds in its first state slot.
 */
export async function showAreaPage(page, path) {
  await visible(page, '[data-testid="main-layout"]');
  await page.locator('[data-nav="image"]').click();
  await visible(page, '[data-testid="canvas-area"]');
  const moved = await page.locator('[data-testid="canvas-area"]').evaluate((area, to) => {
    const key = Object.keys(area).find((k) => k.startsWith('__reactFiber$'));
    for (let fiber = area[key]; fiber; fiber = fiber.return) {
      const location = fiber.memoizedState?.memoizedState;
      if (typeof location?.navigate === 'function' && typeof location?.hook === 'function') {
        location.navigate(to);
        return true;
      }
    }
    return false;
  }, path);
  if (!moved) throw new Error('the canvas area router was not found');
}
