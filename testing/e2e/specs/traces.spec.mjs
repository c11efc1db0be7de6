// The trace viewer in Chromium against the fake's traces: filters, paging and one trace's detail.
import assert from 'node:assert/strict';
import { IMAGE_SHA, MISSING_IMAGE_SHA, traceFixtures, traceMediaFixtures } from '@quillmar/fake-device/fixtures/traces.js';
import { waitFor } from '../harness.mjs';

const visible = (page, selector, timeout = 10000) => page.locator(selector).first().waitFor({ state: 'visible', timeout });
const traceLists = (h) => h.fake.requests().filter((r) => r.method === 'GET' && r.path === '/api/traces');

async function openViewer(h, { pageSize } = {}) {
  h.fake.state.traces.push(...traceFixtures(Date.now(), 8));
  h.fake.state.traceMedia = traceMediaFixtures();
  if (pageSize) h.fake.state.tracePageSize = pageSize;
  const opened = await h.open();
  const { page } = opened;
  await visible(page, '[data-testid="main-layout"]');
  await page.keyboard.press('Control+,');
  await page.locator('[data-section="services"]').click();
  await page.getByRole('button', { name: '查看链路' }).click();
  await visible(page, '[data-trace-id="tr-rich"]');
  return opened;
}

export const tests = [
  {
    name: 'traces: the switch, kind and range reload at once; agent id and minimum wait for the query button',
    async run(h) {
      const { page } = await openViewer(h);
      const first = new URLSearchParams(traceLists(h)[0].query);
      assert.match(first.get('since'), /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
      assert.ok(Math.abs(Date.parse(first.get('since')) - (Date.now() - 24 * 3600 * 1000)) < 60000);
      await page.getByLabel('只看失败').check();
      await waitFor(() => traceLists(h).length === 2, { what: 'reload on the switch' });
      assert.equal(new URLSearchParams(traceLists(h)[1].query).get('status'), 'error');
      await page.getByLabel('类型').selectOption('cron');
      await waitFor(() => traceLists(h).length === 3, { what: 'reload on the kind' });
      await page.getByLabel('时间范围').selectOption('all');
      await waitFor(() => traceLists(h).length === 4, { what: 'reload on the range' });
      assert.equal(new URLSearchParams(traceLists(h)[3].query).has('since'), false);
      await page.getByLabel('员工 ID').fill(' boss ');
      await page.getByLabel('最短耗时（ms）').fill('100');
      assert.equal(traceLists(h).length, 4, 'typing does not reload');
      await page.getByRole('button', { name: '查询' }).click();
      await waitFor(() => traceLists(h).length === 5, { what: 'reload on the query button' });
      const last = new URLSearchParams(traceLists(h)[4].query);
      assert.deepEqual(Object.fromEntries(last), { status: 'error', root_kind: 'cron', agent_id: 'boss', min_duration_ms: '100' });
    },
  },
  {
    name: 'traces: "加载更多" appends the next page with the cursor',
    async run(h) {
      const { page } = await openViewer(h, { pageSize: 4 });
      assert.equal(await page.locator('[data-trace-id]').count(), 4);
      await page.getByRole('button', { name: '加载更多' }).click();
      await waitFor(async () => (await page.locator('[data-trace-id]').count()) === 8, { what: 'second page' });
      assert.equal(new URLSearchParams(traceLists(h).at(-1).query).get('cursor'), '4');
      await page.getByRole('button', { name: '加载更多' }).click();
      await waitFor(async () => (await page.locator('[data-trace-id]').count()) === 9, { what: 'last page' });
      assert.equal(await page.getByRole('button', { name: '加载更多' }).count(), 0);
    },
  },
  {
    name: 'traces: the detail shows the overview, the tree, the span panel, the raw tabs and the media',
    async run(h) {
      const { page } = await openViewer(h);
      await page.locator('[data-trace-id="tr-rich"]').click();
      await visible(page, '[data-span-id="root"]');
      const detail = page.getByRole('region', { name: '链路详情' });
      assert.match(await detail.innerText(), /tr-rich · 4\.32s · 6 步 · 关联链路 tr-plain-1/);
      assert.match(await detail.innerText(), /用户提问\s+看看这张图[\s\S]*最终回复\s+总结：一只猫/);
      // the self-parent span is a root; the zero-length span still has a visible bar
      assert.equal(await page.locator('[data-span-id="root"] > span').first().getAttribute('style'), 'padding-left: 0rem;');
      const zeroBar = await page.locator('[data-span-id="zero"] [data-bar]').boundingBox();
      assert.ok(zeroBar.width > 0, 'a 0 ms span has a bar');
      assert.match(await page.locator('[data-span-id="tool-1"]').innerText(), /error\.type=timeout/);
      assert.match(await page.locator('[data-span-id="gen-1"]').innerText(), /qwen-max[\s\S]*token 1000→234/);

      await page.locator('[data-span-id="tool-1"]').click();
      const toolPanel = page.getByRole('region', { name: '步骤 search 的属性' });
      await toolPanel.waitFor();
      assert.match(await toolPanel.locator('[data-testid="tool-call"]').innerText(), /请求[\s\S]*"q": "猫"[\s\S]*响应\s+调用失败，无输出：超时/);

      await page.locator('[data-span-id="gen-1"]').click();
      const panel = page.getByRole('region', { name: '步骤 llm.call 的属性' });
      await panel.waitFor();
      assert.match(await panel.innerText(), /首字耗时\s+480ms[\s\S]*关联\s+tr-plain-1[\s\S]*note\s+文本/);
      // the formatted request draws the messages, fetching the image by its sha256
      await waitFor(() => h.fake.requests().some((r) => r.path === `/api/traces/tr-rich/media/${IMAGE_SHA}`), { what: 'image fetch' });
      await visible(page, '[data-testid="model-log"] img[alt="素材 image/png"]');
      assert.match(await page.locator('[data-testid="model-log"] img').first().getAttribute('src'), /^blob:/);
      await panel.getByRole('tab', { name: '原始请求' }).click();
      const rawRequest = await panel.locator('[data-testid="raw-text"]').innerText();
      assert.match(rawRequest, /Authorization: Bearer sk-live-secret/);
      assert.match(rawRequest, /"messages": \[/);
      await panel.getByRole('tab', { name: '原始响应' }).click();
      const rawResponse = await panel.locator('[data-testid="raw-text"]').innerText();
      assert.match(rawResponse, /data: \{\n\s+"choices": \[/);
      assert.match(rawResponse, /data: \[DONE\]/);

      h.fake.clearRequests();
      await page.locator('[data-span-id="media"]').click();
      const mediaPanel = page.getByRole('region', { name: '步骤 media.collect 的属性' });
      await mediaPanel.waitFor();
      await visible(page, 'text=素材未保留（超出单个 10 MB 或单次 32 个上限）');
      await visible(page, 'text=素材未上传（上报时尚未同步到云端）');
      // the sha256 fetch fails and the file URL takes over
      await waitFor(() => h.fake.requests().some((r) => r.path === `/api/traces/tr-rich/media/${MISSING_IMAGE_SHA}`), { what: 'failing fetch' });
      await waitFor(async () => (await mediaPanel.locator('img').first().getAttribute('src'))?.includes('/api/files/file-frame/raw'), { what: 'file fallback' });
      assert.equal(h.fake.requests().filter((r) => r.path.startsWith('/api/traces/tr-rich/media/') && !r.path.endsWith(MISSING_IMAGE_SHA)).length, 0, 'stated media are not fetched');
      assert.match(await mediaPanel.innerText(), /image\/png · 2\.0 KB · 视频抽帧 · 1\.5s/);
      assert.equal(await page.locator('iframe, object, embed').count(), 0);
      // clicks were recorded, without a word of the trace
      await waitFor(() => h.usageEvents().some((e) => e.props?.role === 'tab' || e.properties?.role === 'tab'), { what: 'tab click event', timeout: 20000 });
      const bodies = h.usageBodies().join('\n');
      for (const secret of ['看看这张图', 'sk-live-secret', 'llm.call', 'search']) assert.equal(bodies.includes(secret), false, secret);
    },
  },
  {
    name: 'traces: list and detail failures show in red boxes and the filters stay usable',
    async run(h) {
      h.fake.script({ method: 'GET', path: '/api/traces', reply: { status: 500, json: { error: '链路服务繁忙' } } });
      h.fake.state.traces.push(...traceFixtures(Date.now(), 2));
      const { page } = await h.open();
      await visible(page, '[data-testid="main-layout"]');
      await page.keyboard.press('Control+,');
      await page.locator('[data-section="services"]').click();
      await page.getByRole('button', { name: '查看链路' }).click();
      await visible(page, '[role="alert"]:has-text("获取链路失败：")');
      assert.match(await page.locator('[role="alert"]').first().innerText(), /获取链路失败：.*链路服务繁忙/);
      await page.getByRole('button', { name: '查询' }).click();
      await visible(page, '[data-trace-id="tr-rich"]');
      assert.equal(await page.locator('[role="alert"]:has-text("获取链路失败：")').count(), 0);
      h.fake.script({ method: 'GET', path: '/api/traces/tr-rich', reply: { status: 500, json: { error: '详情不可用' } } });
      await page.locator('[data-trace-id="tr-rich"]').click();
      await visible(page, '[role="alert"]:has-text("获取链路详情失败：")');
      assert.match(await page.locator('[role="alert"]:has-text("获取链路详情失败：")').innerText(), /详情不可用/);
    },
  },
];
