// Workflow figures, printed rather than asserted, for a 50-node canvas in Chromium against the fake
// device. In the page: plan time (the click on "运行工作流" to the cost summary), run time, the most
// units showing "生成中" at once and the most generation requests in flight (each answered after
// 50–200 ms), for ten independent chains and for chains that pass their first picture on. On the
// device: a run of config, exec, merge and tail-frame steps with a reload after the third poll, then
// how many saved nodes carry each result (every count should be 1).
//   node desktop/ui/canvas/workflow/bench/workflow.bench.mjs
import { canvasNode, canvasRecord, putCanvases } from '../../../../../testing/fake-device/src/demo/canvas.js';
import { pngOfSize } from '../../../../../testing/fake-device/src/services/mediaFixtures.js';
import { modelsData } from '../../../../../testing/fake-device/src/services/models.js';
import { workflowData } from '../../../../../testing/fake-device/src/services/workflows.js';
import { configQuery, showCanvas } from '../../../../../testing/e2e/canvasKit.mjs';
import { Harness, seedStorage, waitFor } from '../../../../../testing/e2e/harness.mjs';

const CHAINS = 10;
const PLACEHOLDERS = 3;
const VIEW = { x: 60, y: 160, k: 0.55 };
const WAIT = { timeout: 300_000 };

/** Ten config nodes, three placeholders each, every config after the first fed by the previous chain's first picture. */
function chains({ crossLinks = true } = {}) {
  const nodes = [];
  const connections = [];
  const link = (from, to) => connections.push({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
  for (let k = 0; k < CHAINS; k++) {
    const x = k * 230;
    nodes.push(canvasNode(`c${k}`, 'config', x, 0, 200, 120, `配置${k}`, { generationMode: 'image', composerContent: `第${k}张图`, count: String(PLACEHOLDERS) }));
    for (let j = 0; j < PLACEHOLDERS; j++) {
      nodes.push(canvasNode(`p${k}-${j}`, 'image', x, 150 + j * 110, 200, 100, '', { autoPlaceholder: true }));
      link(`c${k}`, `p${k}-${j}`);
    }
    if (crossLinks && k > 0) link(`p${k - 1}-0`, `c${k}`);
  }
  return { nodes, connections };
}

/** The chains plus ten prompt texts: the page runs this one, with and without the pictures passed on. */
function inPageCanvas(crossLinks) {
  const { nodes, connections } = chains({ crossLinks });
  for (let k = 0; k < CHAINS; k++) {
    nodes.push(canvasNode(`t${k}`, 'text', k * 230, -160, 200, 120, `提示${k}`, { content: `柔光，第${k}镜`, status: 'success' }));
    connections.push({ id: `t${k}-c${k}`, fromNodeId: `t${k}`, toNodeId: `c${k}` });
  }
  return { ...canvasRecord(`bench-page-${crossLinks}`, crossLinks ? '前台压测 · 传图' : '前台压测', nodes, connections), viewport: VIEW };
}

/** The chains plus five exec clips, three merges and two tail frames: the device runs this one. */
function deviceCanvas() {
  const { nodes, connections } = chains();
  const link = (from, to) => connections.push({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
  for (let e = 0; e < 5; e++) {
    nodes.push(canvasNode(`e${e}`, 'video', e * 460, 520, 200, 112, `片段${e}`, { generation: { prompt: `镜头${e}` } }));
    link(`p${e * 2}-1`, `e${e}`);
  }
  for (let m = 0; m < 3; m++) {
    nodes.push(canvasNode(`m${m}`, 'merge', m * 460, 700, 200, 112, `合并${m}`, {}));
    link(`e${m}`, `m${m}`);
    link(`e${m + 1}`, `m${m}`);
  }
  for (let t = 0; t < 2; t++) nodes.push(canvasNode(`f${t}`, 'image', 1500 + t * 230, 700, 200, 112, `尾帧${t}`, { tailframeSourceNodeId: `e${t + 3}` }));
  return { ...canvasRecord('bench-device', '设备压测', nodes, connections), viewport: VIEW };
}

/** Generation replies held 50–200 ms each, counting how many are open at once. */
function heldGenerations(h) {
  const counts = { open: 0, most: 0, total: 0 };
  const gate = {
    then(resolve) {
      counts.open++;
      counts.total++;
      counts.most = Math.max(counts.most, counts.open);
      setTimeout(() => {
        counts.open--;
        resolve();
      }, 50 + Math.random() * 150);
    },
  };
  // a different picture each time, as a real model gives
  for (let i = 0; i < 200; i++) {
    const reply = { json: { data: [{ b64_json: pngOfSize(16 + i, 16).toString('base64') }] }, gate };
    for (const path of ['/v1/images/generations', '/v1/images/edits']) h.fake.script({ method: 'POST', path, reply });
  }
  return counts;
}

/** Counts, on every frame, the units whose badge says "生成中". */
const watchRunningBadges = (page) =>
  page.evaluate(() => {
    window.__mostRunning = 0;
    const look = () => {
      const running = [...document.querySelectorAll('[data-node-id] span')].filter((s) => s.className.includes('text-[11px]') && s.textContent === '生成中').length;
      window.__mostRunning = Math.max(window.__mostRunning, running);
      requestAnimationFrame(look);
    };
    look();
  });

async function inPage(h, crossLinks) {
  const record = inPageCanvas(crossLinks);
  const label = crossLinks ? 'in page, each chain fed the previous picture' : 'in page, independent chains';
  putCanvases(h.fake.state, [record]);
  Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
  const counts = heldGenerations(h);
  const { page } = await h.open({ query: configQuery(h), beforeLoad: seedStorage({ 'canvas-side-panel-open': '0' }), viewport: { width: 1600, height: 900 } });
  await showCanvas(page, record.title, { configured: true });
  const planStart = performance.now();
  await page.getByRole('button', { name: '运行工作流' }).click();
  await page.getByTestId('run-dialog').getByText(/图片 \d+ 张/).waitFor(WAIT);
  const planMs = performance.now() - planStart;
  await watchRunningBadges(page);
  const runStart = performance.now();
  await page.getByTestId('run-dialog').getByRole('button', { name: '前台快跑' }).click();
  await page.getByText(/^工作流(完成|已停在断点)/).first().waitFor(WAIT);
  const runMs = performance.now() - runStart;
  const end = await page.getByText(/^工作流(完成|已停在断点)/).first().textContent();
  const mostRunning = await page.evaluate(() => window.__mostRunning);
  console.log(`${label}: ${record.nodes.length} nodes, plan ${planMs.toFixed(0)} ms, run ${(runMs / 1000).toFixed(2)} s, ${counts.total} generation requests`);
  console.log(`${label}: most units "生成中" at once ${mostRunning} (must be 1), most requests in flight ${counts.most} (at most the running unit's ${PLACEHOLDERS})`);
  console.log(`${label}: ${end}`);
  await h.endTest();
}

async function onDevice(h) {
  const record = deviceCanvas();
  putCanvases(h.fake.state, [record]);
  const { page } = await h.open({ beforeLoad: seedStorage({ 'canvas-side-panel-open': '0' }), viewport: { width: 1600, height: 900 } });
  await showCanvas(page, record.title);
  await page.getByRole('button', { name: '运行工作流' }).click();
  await page.getByTestId('run-dialog').getByRole('button', { name: '开始运行' }).click();
  await page.getByText('已提交设备端离线执行,关闭客户端也会继续').waitFor(WAIT);
  const [run] = workflowData(h.fake.state).runs;
  const polls = () => h.fake.requests().filter((r) => r.method === 'GET' && r.path === `/api/workflow-runs/${run.id}`).length;
  await waitFor(() => polls() >= 3, { what: 'three polls', ...WAIT });
  const started = performance.now();
  await page.reload();
  await showCanvas(page, record.title);
  await page.getByText('检测到进行中的离线工作流,已恢复进度').waitFor(WAIT);
  await page.getByText(/^离线工作流(已完成|停在断点|已停止)/).first().waitFor(WAIT);
  const end = await page.getByText(/^离线工作流(已完成|停在断点|已停止)/).first().textContent();
  const outputs = run.results.flatMap((r) => r.outputs);
  const saved = () => h.fake.state.canvas.docs[record.id].nodes;
  const carried = (key) => saved().filter((n) => Object.values(n.metadata).includes(key)).length;
  await waitFor(() => outputs.every((key) => carried(key) >= 1), { what: 'every result saved', ...WAIT }).catch(() => undefined);
  const tally = new Map();
  for (const key of outputs) tally.set(carried(key), (tally.get(carried(key)) ?? 0) + 1);
  const kinds = [...new Set(run.steps.map((s) => s.id.split(':')[0]))].join(', ');
  console.log(`device: ${record.nodes.length} nodes, ${run.steps.length} steps (${kinds}), reload after poll 3, ${((performance.now() - started) / 1000).toFixed(1)} s to the end`);
  console.log(`device: ${end}`);
  console.log(`device: results by number of saved nodes carrying them: ${[...tally].map(([n, c]) => `${c} × ${n}`).join(', ')} (every result should be in exactly 1)`);
  await h.endTest();
}

const h = await Harness.start();
try {
  await inPage(h, false);
  await inPage(h, true);
  await onDevice(h);
} finally {
  await h.stop();
}
