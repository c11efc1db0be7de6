// Device workflow runs in Chromium: "停止运行" during a run, and the run board at "/runs" with its
// 3 s refresh on the page clock, against the fake device's workflow-run service.
import assert from 'node:assert/strict';
import { defaultAppsData } from '@quillmar/fake-device/services/apps.js';
import { canvasNode, canvasRecord, putCanvases } from '@quillmar/fake-device/demo/canvas.js';
import { workflowData } from '@quillmar/fake-device/services/workflows.js';
import { openCanvas, PANEL_CLOSED, showAreaPage, visible } from '../canvasKit.mjs';
import { lowContrastTexts } from '../contrast.mjs';
import { waitFor } from '../harness.mjs';

const CREATED = '2026-05-01T10:00:00Z';
const CREATED_TEXT = '5月1日 18:00';

/** Chooses the app's theme by hand before the page loads. */
const inTheme = (theme) => async ({ page, context }) => {
  await page.emulateMedia({ colorScheme: theme });
  await context.addInitScript((mode) => {
    localStorage.setItem('agent.theme', mode);
    localStorage.setItem('agent.theme.manual', '1');
  }, theme);
};

const savedDoc = (h, id) => h.fake.state.canvas.docs[id];

/** A run as the device keeps it; `results` are [step id, status, node id, error?]. */
function seedRun(h, id, projectId, status, results) {
  workflowData(h.fake.state).runs.push({
    id,
    project_id: projectId,
    status,
    created_at: CREATED,
    steps: results.map(([stepId, , nodeId]) => ({ id: stepId, type: 'image', prompt: '', params: '{}', inputs: [], node_id: nodeId })),
    results: results.map(([stepId, state, nodeId, error = '']) => ({ id: stepId, status: state, node_id: nodeId, outputs: [], error })),
  });
}

/** What the board shows per run, top to bottom. */
const boardCards = (page) =>
  page.getByTestId('run-card').evaluateAll((cards) =>
    cards
      .sort((a, b) => Number(a.dataset.index) - Number(b.dataset.index))
      .map((card) => {
        const [label, status, progress] = [...card.querySelectorAll('.flex.items-center > span')].map((s) => s.textContent);
        return {
          label,
          status,
          progress,
          results: [...card.querySelectorAll('li')].map((li) => [...li.children].map((s) => s.textContent).join(' ')),
          error: card.querySelector('p')?.textContent ?? null,
          stoppable: [...card.querySelectorAll('button')].some((b) => b.textContent === '停止'),
        };
      }),
  );

const stopRequests = (h, runId) => h.fake.requests().filter((r) => r.method === 'POST' && r.path === `/api/workflow-runs/${runId}/stop`);
const listRequests = (h) => h.fake.requests().filter((r) => r.method === 'GET' && r.path === '/api/workflow-runs').length;

/** Runs the page clock on until `check` holds; the page's timers only move when told. */
const runClockUntil = (page, ms, check, what) =>
  waitFor(
    async () => {
      if (await check()) return true;
      await page.clock.runFor(ms);
      return false;
    },
    { what },
  );

/** Waits for a notice while the page clock is paused: notices mount on a page timer. */
const noticeShown = (page, text) => runClockUntil(page, 100, () => page.getByText(text).first().isVisible(), text);

/** Stands for the device working on: one fetch of the run moves it one step, as the fake scripts it. */
async function deviceStep(h, runId) {
  const reply = await fetch(`${h.fake.url}/api/workflow-runs/${runId}`, { headers: { Authorization: `Bearer ${await h.deviceToken()}` } });
  assert.equal(reply.status, 200);
}

export const tests = [
  {
    name: 'canvas runs: "停止运行" during a device run posts {} to its stop, the rest is skipped and the board shows it 已停止',
    async run(h) {
      const configs = ['一', '二', '三'].flatMap((word, i) => [
        canvasNode(`c${i + 1}`, 'config', -400, i * 300, 300, 200, `配置${word}`, { generationMode: 'image', composerContent: `图${word}` }),
        canvasNode(`i${i + 1}`, 'image', 0, i * 300, 200, 200, `图${word}`, { autoPlaceholder: true }),
      ]);
      const links = [1, 2, 3].map((n) => ({ id: `c${n}-i${n}`, fromNodeId: `c${n}`, toNodeId: `i${n}` }));
      const { page } = await openCanvas(h, canvasRecord('stop', '停止画布', configs, links), { clock: true, beforeLoad: PANEL_CLOSED });
      await page.clock.pauseAt(Date.now() + 1000);

      await page.getByRole('button', { name: '运行工作流' }).click();
      await page.getByTestId('run-dialog').getByText('图片 3 张').waitFor();
      await page.getByTestId('run-dialog').getByRole('button', { name: '开始运行' }).click();
      await noticeShown(page, '已提交设备端离线执行,关闭客户端也会继续');
      const run = await waitFor(() => workflowData(h.fake.state).runs[0], { what: 'the run submitted' });
      assert.deepEqual(run.steps.map((s) => s.id), ['config:c1', 'config:c2', 'config:c3']);
      await waitFor(() => run.results[0].status === 'success', { what: 'the first step done on its first poll' });

      // the submit notice lies over the header's corner until it fades, which the paused clock holds off
      await page.getByRole('button', { name: '停止运行' }).press('Enter');
      await noticeShown(page, '已通知设备停止(当前步骤完成后生效)');
      const [stop] = await waitFor(() => stopRequests(h, run.id).length && stopRequests(h, run.id), { what: 'the stop posted' });
      assert.deepEqual(JSON.parse(stop.body), {});

      await runClockUntil(page, 500, () => page.getByText('离线工作流已停止').isVisible(), 'the stopped run noticed');
      await visible(page, 'button:has-text("运行工作流")');
      assert.equal(run.status, 'stopped');
      assert.deepEqual(run.results.map((r) => r.status), ['success', 'skipped', 'skipped']);
      assert.equal(stopRequests(h, run.id).length, 1);

      const node = (id) => savedDoc(h, 'stop').nodes.find((n) => n.id === id).metadata;
      await runClockUntil(page, 1000, () => node('c3').runState === 'skipped' && node('i1').storageKey === run.results[0].outputs[0], 'the outcome saved');
      assert.deepEqual(
        ['c1', 'c2', 'c3'].map((id) => node(id).runState),
        [undefined, 'skipped', 'skipped'],
      );
      assert.deepEqual(['i2', 'i3'].map((id) => [node(id).storageKey, node(id).autoPlaceholder]), [
        [undefined, true],
        [undefined, true],
      ]);

      await showAreaPage(page, '/runs');
      await runClockUntil(page, 100, () => page.getByTestId('run-card').first().isVisible(), 'the board with the run');
      const [card] = await boardCards(page);
      assert.deepEqual(
        [card.label, card.status, card.results, card.stoppable],
        ['停止画布', '已停止', ['生成 · 配置一 完成', '生成 · 配置二 跳过', '生成 · 配置三 跳过'], false],
      );
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas runs: the board lists canvas, agent and template runs with states, results and errors in Beijing time; a change shows on the 3 s refresh',
    async run(h) {
      putCanvases(h.fake.state, [
        canvasRecord('board', '看板画布', [
          canvasNode('cfg', 'config', 0, 0, 300, 200, '海报配置'),
          canvasNode('m', 'video', 400, 0, 300, 200, '合并节点'),
          canvasNode('tf', 'image', 800, 0, 300, 200, '尾帧节点'),
        ]),
      ]);
      const apps = (h.fake.state.appsArea ??= defaultAppsData());
      (apps.kv['infinite-canvas'] ??= {})['app_state::infinite-canvas:templates'] = JSON.stringify([
        canvasRecord('tpl', '模板丙', [canvasNode('tcfg', 'config', 0, 0, 300, 200, '模板配置')]),
      ]);
      seedRun(h, 'run-a', 'board', 'success', [
        ['config:cfg', 'success', 'cfg'],
        ['merge:m', 'success', 'm'],
      ]);
      seedRun(h, 'run-b', 'agent:board', 'running', [
        ['config:cfg', 'success', 'cfg'],
        ['tailframe:tf', 'running', 'tf'],
        ['config:gone', 'pending', null],
      ]);
      seedRun(h, 'run-c', 'tpl', 'error', [['config:tcfg', 'error', 'tcfg', '额度不足']]);
      seedRun(h, 'run-d', 'vanished', 'stopped', [['config:x', 'skipped', 'x']]);

      const { page } = await h.open({ clock: true, timezoneId: 'America/New_York', beforeLoad: inTheme('dark') });
      await showAreaPage(page, '/runs');
      await page.getByText('画布一键执行与 Agent 会话提交的设备端运行都在这里,自动刷新。').waitFor();
      await waitFor(async () => (await boardCards(page)).length === 4 && (await boardCards(page))[2].label === 'Agent · 看板画布', { what: 'four runs with their canvases' });
      assert.deepEqual(await boardCards(page), [
        { label: '画布', status: '已停止', progress: `1/1 · ${CREATED_TEXT}`, results: ['生成 · x 跳过'], error: null, stoppable: false },
        { label: '模板丙', status: '停在断点', progress: `0/1 · ${CREATED_TEXT}`, results: ['生成 · 模板配置 失败'], error: '额度不足', stoppable: false },
        {
          label: 'Agent · 看板画布',
          status: '执行中',
          progress: `1/3 · ${CREATED_TEXT}`,
          results: ['生成 · 海报配置 完成', '尾帧 · 尾帧节点 生成中', '生成 · config:gone 排队'],
          error: null,
          stoppable: true,
        },
        { label: '看板画布', status: '已完成', progress: `2/2 · ${CREATED_TEXT}`, results: ['生成 · 海报配置 完成', '合并 · 合并节点 完成'], error: null, stoppable: false },
      ]);
      assert.deepEqual(await lowContrastTexts(page), [], 'readable in the dark theme');

      await page.clock.pauseAt(Date.now() + 1000);
      const listed = listRequests(h);
      const running = workflowData(h.fake.state).runs.find((r) => r.id === 'run-b');
      running.results.forEach((r) => (r.status = 'success'));
      running.status = 'success';
      assert.equal((await boardCards(page))[2].status, '执行中', 'nothing changes before the refresh');
      await page.clock.runFor(3000);
      await waitFor(async () => (await boardCards(page))[2].status === '已完成', { what: 'the refreshed state' });
      const [, , refreshed] = await boardCards(page);
      assert.deepEqual([refreshed.progress, refreshed.results, refreshed.stoppable], [`3/3 · ${CREATED_TEXT}`, ['生成 · 海报配置 完成', '尾帧 · 尾帧节点 完成', '生成 · config:gone 完成'], false]);
      assert.equal(listRequests(h), listed + 1, 'one refresh in 3 s');
      assert.deepEqual(await h.endTest(), []);
    },
  },
  {
    name: 'canvas runs: an empty board says so; a run that appears is stopped from the board, a refused stop says why, and it ends 已停止',
    async run(h) {
      const { page } = await h.open({ clock: true, beforeLoad: inTheme('light') });
      await showAreaPage(page, '/runs');
      await page.getByText('还没有任何工作流运行记录').waitFor();
      await page.clock.pauseAt(Date.now() + 1000);

      seedRun(h, 'run-z', 'agent:elsewhere', 'running', [
        ['config:a', 'success', 'a'],
        ['config:b', 'pending', 'b'],
      ]);
      await page.clock.runFor(3000);
      const card = page.getByTestId('run-card');
      await card.getByText('Agent · 画布工作流').waitFor();
      workflowData(h.fake.state).failStop = '设备忙,请稍后再试';
      await card.getByRole('button', { name: '停止' }).click();
      await noticeShown(page, '设备忙,请稍后再试');
      assert.equal(await page.getByText('已通知设备停止(当前步骤完成后生效)').count(), 0, 'a refused stop is not reported as sent');
      assert.equal(workflowData(h.fake.state).runs[0].stopRequested, undefined);

      workflowData(h.fake.state).failStop = '';
      await card.getByRole('button', { name: '停止' }).press('Enter');
      await noticeShown(page, '已通知设备停止(当前步骤完成后生效)');
      const stops = stopRequests(h, 'run-z');
      assert.equal(stops.length, 2);
      assert.deepEqual(stops.map((stop) => JSON.parse(stop.body)), [{}, {}]);

      await deviceStep(h, 'run-z');
      await page.clock.runFor(3000);
      await waitFor(async () => (await boardCards(page))[0]?.status === '已停止', { what: 'the stopped run after the refresh' });
      assert.deepEqual((await boardCards(page))[0].results, ['生成 · a 完成', '生成 · b 跳过']);
      await runClockUntil(page, 1000, async () => (await page.locator('[data-sonner-toast]').count()) === 0, 'the notices gone');
      assert.deepEqual(await lowContrastTexts(page), [], 'readable in the light theme');
      assert.equal(await card.getByRole('button', { name: '停止' }).count(), 0);
      assert.deepEqual(await h.endTest(), []);
    },
  },
];
