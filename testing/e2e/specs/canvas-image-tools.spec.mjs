// Canvas image tools that hand a picture to a model in Chromium: "AI 多角度" sends the chosen camera
// direction with its prompt, and "反推提示词" builds the text and config nodes wired to the picture.
import assert from 'node:assert/strict';
import { canvasNode, canvasRecord } from '@quillmar/fake-device/demo/canvas.js';
import { boundaryOf, parseMultipart } from '@quillmar/fake-device/multipart.js';
import { pngOfSize } from '@quillmar/fake-device/services/mediaFixtures.js';
import { modelsData } from '@quillmar/fake-device/services/models.js';
import { openCanvas, visible } from '../canvasKit.mjs';
import { seedStorage, waitFor } from '../harness.mjs';

const savedDoc = (h, id) => h.fake.state.canvas.docs[id];
const picture = `data:image/png;base64,${pngOfSize(40, 20).toString('base64')}`;
const pictureNode = (id, metadata) => canvasNode(id, 'image', -100, -50, 200, 100, '图', metadata);

/** The side panel closed and the chosen image quick tools, before the page loads. */
const withTools = (ids) => seedStorage({ 'canvas-side-panel-open': '0', 'canvas-image-quick-tools-v6': JSON.stringify({ ids, showLabels: false }) });

async function useTool(page, nodeId, tool) {
  await page.locator(`[data-node-id="${nodeId}"]`).click();
  await page.locator(`[data-testid="node-toolbar"] [data-tool="${tool}"]`).click();
}

/** The text fields of a recorded multipart request. */
function formFields(request) {
  const header = request.headers.find(([name]) => name.toLowerCase() === 'content-type')[1];
  const parts = parseMultipart(Buffer.from(request.bodyBase64, 'base64'), boundaryOf(header));
  return Object.fromEntries(parts.filter((p) => p.filename === undefined).map((p) => [p.name, p.data.toString('utf8')]));
}

export const tests = [
  {
    name: 'canvas image tools: "AI 多角度" sends its prompt with the chosen direction and lands the new view beside the picture',
    async run(h) {
      const record = canvasRecord('angles', '多角度画布', [pictureNode('img', { content: picture, status: 'success', width: 40, height: 20 })]);
      // no platform models: the image model is the imported channel's
      Object.assign(modelsData(h.fake.state), { chat: [], gen: { image: [], video: [], audio: [] } });
      h.fake.script({ method: 'POST', path: '/v1/images/edits', reply: { json: { data: [{ b64_json: pngOfSize(20, 20).toString('base64') }] } }, times: 1 });
      const { page } = await openCanvas(h, record, { configured: true, beforeLoad: withTools(['angle']) });
      await useTool(page, 'img', 'angle');
      const dialog = page.getByTestId('angle-dialog');
      await visible(page, '[data-testid="angle-preview"]');
      await dialog.getByRole('slider', { name: '左右角度' }).press('End');
      await dialog.getByRole('slider', { name: '俯仰角度' }).press('Home');
      await dialog.getByRole('button', { name: '广角', exact: true }).click();
      const description = 'AI 多角度：向右旋转 60 度，仰视 45 度，镜头距离 4.8，广角镜头';
      await dialog.getByText(description, { exact: true }).waitFor();
      await dialog.getByRole('button', { name: 'AI 生成' }).click();

      const edit = await waitFor(() => h.fake.requests().find((r) => r.path === '/v1/images/edits'), { what: 'the edit request' });
      // the form sends line ends as CRLF; the reference numbering leads every edit prompt
      const prompt = formFields(edit).prompt.replace(/\r\n/g, '\n');
      assert.equal(prompt, `参考图片编号：图片1。请按这些编号理解提示词中的图片引用。\n\n基于参考图重新生成同一主体的新视角，保持主体、颜色、材质和画面风格一致，不要只做透视变形。${description}。`);
      const result = await waitFor(() => savedDoc(h, 'angles')?.nodes.find((n) => n.title === description && n.metadata.status === 'success'), { what: 'the new view saved' });
      const source = savedDoc(h, 'angles').nodes.find((n) => n.id === 'img');
      // placed 96 right of the picture at its size; the landed picture keeps that box's centre
      const centre = (n) => ({ x: n.position.x + n.width / 2, y: n.position.y + n.height / 2 });
      assert.deepEqual(centre(result), { x: centre(source).x + source.width + 96, y: centre(source).y });
      assert.ok(savedDoc(h, 'angles').connections.some((c) => c.fromNodeId === 'img' && c.toNodeId === result.id), 'wired from the picture');
    },
  },
  {
    name: 'canvas image tools: "反推提示词" adds the instruction text and a text config reading both, wired to the picture',
    async run(h) {
      const record = canvasRecord('reverse', '反推画布', [pictureNode('img', { content: picture, status: 'success', width: 40, height: 20 })]);
      const { page } = await openCanvas(h, record, { beforeLoad: withTools(['reversePrompt']) });
      await useTool(page, 'img', 'reversePrompt');
      const saved = await waitFor(() => {
        const nodes = savedDoc(h, 'reverse')?.nodes ?? [];
        const text = nodes.find((n) => n.title === '反推提示词');
        const config = nodes.find((n) => n.title === '反推提示词配置');
        return text && config && { text, config };
      }, { what: 'the two nodes saved' });
      const { text, config } = saved;
      assert.equal(text.type, 'text');
      assert.match(text.metadata.content, /^请根据参考图片反推一段适合用于 AI 生图的提示词。/);
      assert.deepEqual([config.type, config.metadata.generationMode], ['config', 'text']);
      assert.equal(config.metadata.composerContent, `参考图片：@[node:img]\n任务说明：@[node:${text.id}]`);
      const links = savedDoc(h, 'reverse').connections.map((c) => `${c.fromNodeId}>${c.toNodeId}`).sort();
      assert.deepEqual(links, [`${text.id}>${config.id}`, `img>${config.id}`].sort());
      assert.equal(await page.locator(`[data-node-id="${config.id}"][data-selected]`).count(), 1, 'the config node is selected');
      // its panel opens and counts the instruction and the picture among its inputs
      const counts = page.getByTestId('config-node-panel').getByTestId('config-input-counts');
      await counts.getByText('提示词 1 个').waitFor();
      await counts.getByText('参考图 1 张').waitFor();
    },
  },
];
