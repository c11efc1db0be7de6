// Canvas tools: the agent's hands on the open canvas. A failure is an answer with `error`, never a throw.
import type { CanvasNode } from '../../documents/types';
import type { CanvasOp } from '../../editor/state/ops';
import type { CanvasSnapshot } from '../../editor/state/editorStore';
import type { AgentShot, AgentStoryboardOptions, AgentStoryboardSummary } from '../../director/storyboardLayout';
import { argsOf, isNumber, trimmedText } from './schema';

export const NOT_READY = '画布未就绪:请先进入某个画布页(无限画布)再让我操作画布。';
export const NO_STORYBOARD = '画布未就绪:请先进入某个画布页再让我铺镜头。';
export const NOT_WRITTEN = '画布当前只读,无法修改';

export interface CanvasToolDeps {
  context: { snapshot(): CanvasSnapshot; applyOps(ops: CanvasOp[]): CanvasSnapshot | null } | null;
  applyStoryboard: ((shots: AgentShot[], options: AgentStoryboardOptions) => AgentStoryboardSummary) | null;
  /** From 0 (inclusive) to 1; positions and ids. */
  random?: () => number;
}

type Result = Record<string, unknown>;
type Tool = (args: Record<string, unknown>, deps: Required<CanvasToolDeps> & { context: NonNullable<CanvasToolDeps['context']> }) => Result;

const randomInt = (random: () => number, below: number) => Math.floor(random() * below);

/** A new node id: the prefix, "_" and seven base-36 characters. */
export const newNodeId = (prefix: string, random: () => number): string =>
  `${prefix}_${Array.from({ length: 7 }, () => randomInt(random, 36).toString(36)).join('')}`;

/** The given x and y when both are numbers, else 240/200 each plus 0–119. */
function positionOf(args: Record<string, unknown>, random: () => number): { x: number; y: number } {
  if (isNumber(args.x) && isNumber(args.y)) return { x: args.x, y: args.y };
  return { x: 240 + randomInt(random, 120), y: 200 + randomInt(random, 120) };
}

const applied = (deps: Parameters<Tool>[1], ops: CanvasOp[], result: Result): Result => (deps.context.applyOps(ops) ? result : { error: NOT_WRITTEN });

const generateOn = (mode: 'image' | 'video'): Tool => (args, deps) => {
  const prompt = trimmedText(args.prompt);
  if (!prompt) return { error: '缺少 prompt' };
  const nodeId = newNodeId('cfg', deps.random);
  const ops: CanvasOp[] = [
    { type: 'add_node', id: nodeId, nodeType: 'config', ...positionOf(args, deps.random), metadata: { composerContent: prompt, generationMode: mode } },
    { type: 'run_generation', nodeId, mode, prompt },
  ];
  return applied(deps, ops, { ok: true, nodeId, mode, note: `已在画布创建生成配置节点并开始生成(${mode})` });
};

const addText: Tool = (args, deps) => {
  const text = typeof args.text === 'string' ? args.text : '';
  if (!text.trim()) return { error: '缺少 text' };
  const nodeId = newNodeId('txt', deps.random);
  const title = trimmedText(args.title);
  const op: CanvasOp = { type: 'add_node', id: nodeId, nodeType: 'text', ...positionOf(args, deps.random), metadata: { composerContent: text }, ...(title ? { title } : {}) };
  return applied(deps, [op], { ok: true, nodeId });
};

const applyList: Tool = (args, deps) => {
  if (!Array.isArray(args.ops)) return { error: 'ops 必须是数组' };
  const ops = args.ops.filter((op): op is CanvasOp => !!op && typeof op === 'object' && typeof (op as CanvasOp).type === 'string');
  return applied(deps, ops, { ok: true, applied: ops.length });
};

const DESCRIPTION_FIELD: Record<string, string> = { character: 'characterDesc', scene: 'sceneDesc', prop: 'propDesc' };
export const NODE_IMAGE_NOTE =
  '已新建一个参考图片节点并连到该角色/场景节点,开始生成;完成后自动并入该节点的参考图组。想给角色多张图组合(如三视图),就对同一 nodeId 多调几次。';

const nodeImage: Tool = (args, deps) => {
  const nodeId = trimmedText(args.nodeId);
  const prompt = trimmedText(args.prompt);
  if (!nodeId) return { error: '缺少 nodeId' };
  if (!prompt) return { error: '缺少 prompt' };
  const snapshot = deps.context.snapshot();
  const node: CanvasNode | undefined = snapshot.nodes.find((n) => n.id === nodeId);
  const at = node?.position ?? positionOf({}, deps.random);
  const incoming = snapshot.connections.filter((c) => c.toNodeId === nodeId).length;
  const description = trimmedText(args.description);
  const field = node && DESCRIPTION_FIELD[node.type];
  const imageNodeId = newNodeId('refimg', deps.random);
  const ops: CanvasOp[] = [
    ...(description && field ? [{ type: 'update_node', id: nodeId, metadata: { [field]: description } }] : []),
    { type: 'add_node', id: imageNodeId, nodeType: 'image', x: at.x + incoming * 180, y: at.y - 240, metadata: { refGenTarget: true, status: 'loading', composerContent: prompt } },
    { type: 'connect_nodes', fromNodeId: imageNodeId, toNodeId: nodeId },
    { type: 'run_generation', nodeId: imageNodeId, mode: 'image', prompt },
  ];
  return applied(deps, ops, { ok: true, nodeId, imageNodeId, note: NODE_IMAGE_NOTE });
};

const textList = (value: unknown): string[] =>
  Array.isArray(value) ? value.map(trimmedText).filter((name) => name !== '') : typeof value === 'string' && value.trim() ? [value.trim()] : [];

/** One shot as the agent sent it, read field by field. */
export function shotOf(raw: unknown): AgentShot {
  const shot = argsOf(raw);
  const seconds = typeof shot.seconds === 'string' ? Number(shot.seconds) : shot.seconds;
  const read = (name: string) => (trimmedText(shot[name]) ? { [name]: trimmedText(shot[name]) } : {});
  return {
    ...read('description'),
    ...read('dialogue'),
    ...read('subtitle'),
    ...read('shotType'),
    ...read('shotScene'),
    ...read('sceneName'),
    ...(isNumber(seconds) ? { seconds } : {}),
    characters: textList(shot.characters),
  };
}

const castText = (nodes: readonly { name: string; nodeId: string }[], unnamed: string): string =>
  nodes.length ? nodes.map((n) => `${n.name || unnamed}(${n.nodeId})`).join('、') : '无';

export function storyboardNote(summary: AgentStoryboardSummary, options: AgentStoryboardOptions): string {
  const frame = `${options.aspect ?? '平台默认'}${options.videoModel ? `、模型=${options.videoModel}` : ''}${options.resolution ? `、分辨率=${options.resolution}` : ''}`;
  return (
    `已在导演台铺出 ${summary.shots} 个镜头节点(画幅=${frame};每镜时长已兜底≥4秒)。` +
    `角色节点:${castText(summary.characters, '角色')};场景节点:${castText(summary.scenes, '场景')}。` +
    '下一步请用 canvas_generate_node_image 为主角和每个场景各生成一张图(男主形象图 + 场景图):prompt=完整图像提示词,description=写到节点的设定(角色=服装+配饰+外观,场景=地点+光线+氛围)。' +
    '再逐镜生成视频——角色图 + 描述都会自动带进每镜保持一致。'
  );
}

function addStoryboard(args: Record<string, unknown>, deps: CanvasToolDeps): Result {
  if (!deps.applyStoryboard) return { error: NO_STORYBOARD };
  if (!Array.isArray(args.shots) || args.shots.length === 0) return { error: 'shots 必须是非空数组' };
  const options: AgentStoryboardOptions = {};
  for (const name of ['aspect', 'videoModel', 'resolution'] as const) if (trimmedText(args[name])) options[name] = trimmedText(args[name]);
  const summary = deps.applyStoryboard(args.shots.map(shotOf), options);
  if (!summary.shots) return { error: NOT_WRITTEN };
  return { ok: true, shots: summary.shots, characters: summary.characters, scenes: summary.scenes, note: storyboardNote(summary, options) };
}

const TOOLS: Record<string, Tool> = {
  canvas_generate_image: generateOn('image'),
  canvas_generate_video: generateOn('video'),
  canvas_add_text: addText,
  canvas_apply_ops: applyList,
  canvas_generate_node_image: nodeImage,
};

export function runCanvasTool(name: string, rawArgs: unknown, deps: CanvasToolDeps): Result {
  const args = argsOf(rawArgs);
  if (name === 'canvas_add_storyboard') return addStoryboard(args, deps);
  const tool = TOOLS[name];
  if (!tool) return { error: `未知画布工具: ${name}` };
  if (!deps.context) return { error: NOT_READY };
  return tool(args, { ...deps, context: deps.context, applyStoryboard: deps.applyStoryboard, random: deps.random ?? Math.random });
}
