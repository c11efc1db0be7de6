// The canvas agent panel against scripted agent streams on the fake device: streamed text, tool
// chips, page tools that change the open canvas and the assets, their results and cancellation.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord } from '@quillmar/fake-device/demo/canvas.js';
import { agentEvent } from '@quillmar/fake-device/services/apps.js';
import { filesData } from '@quillmar/fake-device/services/files.js';
import { agentToolCall, askAgent, openCanvas, PANEL_CLOSED, scriptAgent, toolAnswer } from '../canvasKit.mjs';
import { waitFor } from '../harness.mjs';

const appsArea = (h) => h.fake.state.appsArea;

async function openPanel(h, record, options = {}) {
  const opened = await openCanvas(h, record, { beforeLoad: PANEL_CLOSED, ...options });
  await opened.page.getByRole('button', { name: 'Agent', exact: true }).click();
  await opened.page.getByTestId('agent-panel').waitFor();
  return opened;
}

export const tests = [
  {
    name: 'canvas agent: a scripted turn streams text, runs page tools that change the canvas and assets, and answers each call',
    async run(h) {
      const record = canvasRecord('agent-tools', '智能体画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const { page } = await openPanel(h, record, { configured: true });
      scriptAgent(h, [
        agentEvent('session', { session_id: 's1' }),
        agentEvent('chat', { type: 'assistant.delta', text: '好的，我来画。' }, 3),
        agentEvent('', { type: 'assistant.delta', text: '没有事件名的块不算' }),
        agentToolCall('canvas_add_text', { text: '海边日落', x: 400, y: 60 }, 'c1'),
        agentToolCall('canvas_generate_image', { prompt: '赛博朋克城市' }, 'c2'),
        agentToolCall('assets_add', { kind: 'text', title: '口号', content: '向海而生' }, 'c3'),
        agentToolCall('x', {}, 'c4'),
        agentEvent('chat', { type: 'assistant.delta', text: '完成' }),
      ]);
      await askAgent(page, '画一张城市图');

      const answer = page.getByTestId('agent-message-assistant');
      await answer.getByText('好的，我来画。完成').waitFor();
      const chips = answer.getByTestId('agent-tool-chip');
      await waitFor(async () => (await chips.count()) === 4 && (await answer.locator('[data-status="done"]').count()) === 4, { what: 'four finished chips' });
      assert.deepEqual((await chips.allInnerTexts()).map((t) => t.replace(/^\S+\s/, '')), ['canvas_add_text', 'canvas_generate_image', '添加资产', 'x']);

      await waitFor(async () => (appsArea(h).toolResults ?? []).length === 4, { what: 'four tool results posted' });
      const added = toolAnswer(h, 'c1');
      assert.equal(added.session, 's1');
      assert.equal(added.result.ok, true);
      await page.locator(`[data-node-id="${added.result.nodeId}"]`).waitFor();
      const generated = toolAnswer(h, 'c2').result;
      assert.deepEqual([generated.mode, generated.note], ['image', '已在画布创建生成配置节点并开始生成(image)']);
      await page.locator(`[data-node-id="${generated.nodeId}"][data-node-type="config"]`).waitFor();
      assert.deepEqual(toolAnswer(h, 'c3').result, { ok: true, id: toolAnswer(h, 'c3').result.id, kind: 'text' });
      assert.ok(filesData(h.fake.state).list.some((f) => f.title === '口号' && f.source === 'Agent'));
      assert.deepEqual(toolAnswer(h, 'c4'), { session: 's1', result: { error: '未知工具: x' } });

      const [turn] = appsArea(h).agentTurns;
      assert.equal(turn.input, '画一张城市图');
      assert.equal(turn.tools.length, 15);
      assert.equal(JSON.parse(turn.context).projectId, record.id);
    },
  },
  {
    name: 'canvas agent: canvas_add_storyboard lays the shots out in director mode',
    async run(h) {
      const record = canvasRecord('agent-board', '分镜画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const { page } = await openPanel(h, record);
      const shots = [
        { description: '清晨的海边', dialogue: '早上好', seconds: 5, shotType: '全景', shotScene: '外景', sceneName: '海边', characters: ['小林'] },
        { description: '小林转身', seconds: 3, shotType: '近景', shotScene: '外景', sceneName: '海边', characters: ['小林'] },
      ];
      scriptAgent(h, [agentEvent('session', { session_id: 's2' }), agentToolCall('canvas_add_storyboard', { shots, aspect: '9:16' }, 'b1')]);
      await askAgent(page, '按剧本铺镜头');
      await page.getByText('Agent 已按剧本铺出 2 个镜头').waitFor();
      // director mode draws shots on the strip only
      await waitFor(async () => (await page.locator('[data-testid="shot-card"]').count()) === 2, { what: 'two shot cards' });
      assert.equal(await page.locator('[data-testid="canvas-board"] [data-node-type="shot"]').count(), 0);
      await waitFor(async () => toolAnswer(h, 'b1'), { what: 'storyboard result' });
      const { result } = toolAnswer(h, 'b1');
      assert.equal(result.shots, 2);
      assert.deepEqual(result.characters.map((c) => c.name), ['小林']);
      assert.match(result.note, /^已在导演台铺出 2 个镜头节点\(画幅=9:16;每镜时长已兜底≥4秒\)。角色节点:小林\(/);
    },
  },
  {
    name: 'canvas agent: 停止 after the session posts cancel and before it only aborts; master agents hidden; the width is stored; closing keeps the conversation',
    async run(h) {
      const record = canvasRecord('agent-stop', '停止画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const { page } = await openPanel(h, record);
      const panel = page.getByTestId('agent-panel');
      await waitFor(async () => (await panel.getByTestId('agent-picker').locator('option').allInnerTexts()).join() === '通用助手(默认),画师小鹿', { what: 'agents without the master' });

      scriptAgent(h, [agentEvent('session', { session_id: 's3' }), agentEvent('chat', { type: 'assistant.delta', text: '思考中' }), { hold: true }]);
      await askAgent(page, '慢慢来');
      await panel.getByText('思考中').waitFor();
      await panel.getByRole('button', { name: '停止' }).click();
      await panel.getByRole('button', { name: '发送' }).waitFor();
      await waitFor(async () => (appsArea(h).agentCancels ?? []).length === 1, { what: 'cancel posted' });
      assert.deepEqual(appsArea(h).agentCancels, [{ session_id: 's3' }]);

      scriptAgent(h, [{ hold: true }]);
      await askAgent(page, '再来');
      await waitFor(async () => (appsArea(h).agentTurns ?? []).length === 2, { what: 'second turn reached the device' });
      await panel.getByRole('button', { name: '停止' }).click();
      await panel.getByRole('button', { name: '发送' }).waitFor();
      assert.equal(appsArea(h).agentCancels.length, 1, 'no cancel before a session is known');

      const edge = await panel.getByRole('separator', { name: '调整右侧面板宽度' }).boundingBox();
      await page.mouse.move(edge.x + 2, edge.y + 200);
      await page.mouse.down();
      await page.mouse.move(edge.x - 98, edge.y + 200, { steps: 4 });
      await page.mouse.up();
      assert.equal(await page.evaluate(() => localStorage.getItem('canvas-agent-panel-width')), '540');

      // closing slides the panel shut but keeps it, with the conversation, for the next open
      const slot = page.getByTestId('agent-panel-slot');
      const frame = () => slot.evaluate((el) => [el.dataset.state, getComputedStyle(el).pointerEvents, el.getBoundingClientRect().width]);
      await panel.getByRole('button', { name: '关闭' }).click();
      assert.equal((await frame())[1], 'none', 'no pointer input while it closes');
      await waitFor(async () => (await frame()).join() === 'closed,none,0', { what: 'the panel closed' });
      await page.getByRole('button', { name: 'Agent', exact: true }).click();
      await waitFor(async () => (await frame()).join() === 'open,auto,540', { what: 'the panel open at the stored width' });
      await panel.getByText('思考中').waitFor();
    },
  },
  {
    name: 'canvas agent: workbench_image_generate opens the image studio with the prompt and starts it; a concurrent agent run fails; the status tool reports both and the first run succeeding',
    async run(h) {
      const record = canvasRecord('agent-studio', '工作台画布', [canvasNode('t', 'text', 0, 0, 200, 120, '文', { content: 'x' })]);
      const { page } = await openPanel(h, record, { configured: true });
      scriptAgent(h, [agentEvent('session', { session_id: 's4' }), agentToolCall('workbench_image_generate', { prompt: '赛博朋克城市', count: 40, quality: 'high' }, 'w1')]);
      await askAgent(page, '用工作台生成一张赛博朋克城市的图');
      const studio = page.getByTestId('image-workbench');
      await studio.waitFor();
      await waitFor(async () => toolAnswer(h, 'w1'), { what: 'studio tool result' });
      assert.deepEqual(toolAnswer(h, 'w1').result, {
        ok: true, navigated: '/image', prompt: '赛博朋克城市', run: true, taskId: 'image-1', applied: { quality: 'high', count: '15' }, note: '已跳转生图工作台并触发生成，可用 generation_get_status 查询任务',
      });
      assert.equal(await studio.getByRole('textbox').first().inputValue(), '赛博朋克城市');
      await studio.getByText('生成中').first().waitFor();

      scriptAgent(h, [agentEvent('session', { session_id: 's5' }), agentToolCall('generation_get_status', { taskId: 'image-1' }, 'g1')]);
      await askAgent(page, '进度如何');
      await waitFor(async () => toolAnswer(h, 'g1'), { what: 'status result' });
      const { tasks, total } = toolAnswer(h, 'g1').result;
      assert.equal(total, 1);
      assert.deepEqual([tasks[0].id, tasks[0].source, tasks[0].prompt], ['image-1', 'image', '赛博朋克城市']);
      assert.notEqual(tasks[0].status, 'queued', 'the studio took the command');

      scriptAgent(h, [agentEvent('session', { session_id: 's6' }), agentToolCall('workbench_image_generate', { prompt: '第二张' }, 'w2')]);
      await askAgent(page, '再来一张');
      await waitFor(async () => toolAnswer(h, 'w2'), { what: 'second studio result' });
      scriptAgent(h, [agentEvent('session', { session_id: 's7' }), agentToolCall('generation_get_status', { taskId: 'image-2' }, 'g2')]);
      await askAgent(page, '第二张呢');
      await waitFor(async () => toolAnswer(h, 'g2'), { what: 'second status result' });
      assert.deepEqual(toolAnswer(h, 'g2').result.tasks.map((t) => [t.id, t.status, t.error]), [['image-2', 'failed', '生图工作台已有任务正在运行']]);

      // the first run goes through the device's own image generation and ends with its pictures
      await page.getByText('图片已生成').first().waitFor();
      const generated = h.fake.state.models.generations.list;
      assert.ok(generated.length > 0 && generated.every((g) => g.type === 'image' && g.status === 'success' && g.result.image_url), 'platform images only');
      scriptAgent(h, [agentEvent('session', { session_id: 's8' }), agentToolCall('generation_get_status', { taskId: 'image-1' }, 'g3')]);
      await askAgent(page, '第一张好了吗');
      await waitFor(async () => toolAnswer(h, 'g3'), { what: 'final status result' });
      const [done] = toolAnswer(h, 'g3').result.tasks;
      assert.deepEqual([done.id, done.status, done.successCount], ['image-1', 'succeeded', generated.length]);
    },
  },
];
