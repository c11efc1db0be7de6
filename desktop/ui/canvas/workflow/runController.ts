// Runs a canvas's workflow in the page or on the device, and follows device runs across reloads.
import { create } from 'zustand';
import { api, fetchDeviceBlob, fileRawUrl, lastframeUrl } from '../../shell/api';
import { notices } from '../../shell/state';
import { readAiConfig } from '../ai/configStore';
import { savedCanvas } from '../documents/canvasStore';
import type { CanvasNode, NodeMetadata } from '../documents/types';
import { fitInside } from '../editor/board/drop';
import { retryImage, runImages } from '../editor/generation/imageRun';
import { isMediaMode, retryMedia, runMedia } from '../editor/generation/mediaRun';
import { editCanvas, editNodes, latestCanvas, updateNode } from '../editor/state/canvasEdits';
import { buildNode } from '../imageTools/place';
import { pictureBlob } from '../imageTools/picture';
import { deviceBackend } from '../storage/backend';
import { createBlobStore } from '../storage/blobStore';
import { dedupUpload } from '../storage/dedupUpload';
import { storeMedia } from '../storage/media';
import { storeName } from '../storage/storeNames';
import { takeSnapshot } from './changeTest';
import { appliedFromNodes, keptRunState, resultTarget, type DeviceRun, type RunResult } from './deviceResults';
import { followRun } from './deviceRun';
import { buildSteps } from './deviceSteps';
import { requestStop } from './stopRequest';
import { runInPage } from './inPageRun';
import { movePicturesIntoPlaceholders } from './placeholderMove';
import { plan as planOf, type Plan, type Unit } from './plan';
import { prepareRun, unitFingerprint, unitSettings, type PreparedRun } from './prepare';
import { badgesOf, deviceStates, withBadges } from './runStates';

interface WorkflowState {
  /** The confirmation waiting for an answer. */
  pending: (PreparedRun & { canvasId: string }) | null;
  /** The run in progress on the open canvas. */
  active: { canvasId: string; where: 'page' | 'device'; runId?: string } | null;
}

export const useWorkflowStore = create<WorkflowState>()(() => ({ pending: null, active: null }));

let stopInPage = false;
let follower: { cancel(): void } | null = null;

const showBadges = (canvasId: string, plan: Plan, states: ReadonlyMap<string, string>, keepOnly = false) => {
  const badges = badgesOf(plan, states);
  if (keepOnly) for (const [id, badge] of badges) badges.set(id, keptRunState(badge));
  editNodes(canvasId, (nodes) => withBadges(nodes, badges));
};

/** "运行工作流" or "从此节点运行工作流": asks with the cost lines, or says why there is nothing to run. */
export function requestRun(canvasId: string, startNodeId?: string): void {
  const record = latestCanvas(canvasId);
  if (!record || useWorkflowStore.getState().active) return;
  const prepared = prepareRun(record, readAiConfig(), startNodeId);
  if (!prepared.ok) notices.info(prepared.message);
  else useWorkflowStore.setState({ pending: { ...prepared.run, canvasId } });
}

export const cancelRequest = (): void => useWorkflowStore.setState({ pending: null });

// ---- in the page ----

const nodeOf = (canvasId: string, id: string): CanvasNode | undefined => latestCanvas(canvasId)?.nodes.find((n) => n.id === id);

async function fillTailFrame(canvasId: string, node: CanvasNode): Promise<void> {
  const source = nodeOf(canvasId, String(node.metadata.tailframeSourceNodeId ?? ''));
  const key = source?.metadata.storageKey;
  if (typeof key !== 'string' || !key.startsWith('file:')) throw new Error('尾帧抽取失败');
  const stored = await storeMedia(await fetchDeviceBlob(lastframeUrl(key.slice('file:'.length))), 'image');
  const size = stored.width && stored.height ? fitInside({ width: stored.width, height: stored.height }, 640) : {};
  updateNode(canvasId, node.id, (n) => ({ ...n, ...size, metadata: { ...n.metadata, content: stored.url, storageKey: stored.storageKey, mimeType: stored.mimeType, status: 'success' } }));
}

async function executeUnit(canvasId: string, unit: Unit): Promise<void> {
  const node = nodeOf(canvasId, unit.nodeId);
  if (!node) throw new Error('missing');
  const mode = String(node.metadata.generationMode || (unit.kind === 'exec' ? node.type : 'image'));
  if (unit.kind === 'tailframe') return fillTailFrame(canvasId, node);
  const prompt = String(node.metadata.composerContent ?? '');
  if (unit.kind === 'config' && mode === 'image') return runImages(canvasId, node.id, prompt);
  if (unit.kind === 'config' && isMediaMode(mode)) return runMedia(canvasId, node.id, mode, prompt);
  if (unit.kind === 'exec' && node.type === 'image') return retryImage(canvasId, node.id);
  if (unit.kind === 'exec' && isMediaMode(node.type)) return retryMedia(canvasId, node.id, node.type);
  // merges run on the device only
  throw new Error('该生成方式暂未开放');
}

function unitSucceeded(canvasId: string, unit: Unit, snapshot: ReturnType<typeof takeSnapshot>): void {
  const record = latestCanvas(canvasId);
  if (!record) return;
  const fp = unitFingerprint(unit, record, readAiConfig());
  editCanvas(canvasId, (latest) => {
    let { nodes, connections } = latest;
    if (fp) nodes = nodes.map((n) => (n.id === unit.nodeId ? { ...n, metadata: { ...n.metadata, inputFingerprint: fp } } : n));
    if (unit.kind === 'config') ({ nodes, connections } = movePicturesIntoPlaceholders(unit.nodeId, snapshot, nodes, connections));
    return { nodes, connections };
  });
}

export async function runPendingInPage(): Promise<void> {
  const pending = useWorkflowStore.getState().pending;
  if (!pending) return;
  const { canvasId, plan, states } = pending;
  stopInPage = false;
  useWorkflowStore.setState({ pending: null, active: { canvasId, where: 'page' } });
  try {
    const outcome = await runInPage(plan, states, {
      nodes: () => latestCanvas(canvasId)?.nodes ?? [],
      execute: (unit) => executeUnit(canvasId, unit),
      showStates: (s) => showBadges(canvasId, plan, s),
      succeeded: (unit, snapshot) => unitSucceeded(canvasId, unit, snapshot),
      stopRequested: () => stopInPage,
    });
    showBadges(canvasId, plan, outcome.states, true);
    if (outcome.breakpoint) notices.error(outcome.message);
    else notices.success(outcome.message);
  } finally {
    useWorkflowStore.setState({ active: null });
  }
}

// ---- on the device ----

const STORE_OF_KEY: Record<string, string> = { image: 'image_files', media: 'media_files' };

/** "file:<id>" of a node's picture or clip: as is, from the page's blob index, else uploaded as "ref.png". */
async function fileRef(node: CanvasNode): Promise<string> {
  const key = node.metadata.storageKey;
  if (typeof key === 'string' && key.startsWith('file:')) return key;
  const prefix = typeof key === 'string' ? key.split(':')[0] : '';
  if (STORE_OF_KEY[prefix]) {
    const id = await createBlobStore(deviceBackend, storeName(undefined, STORE_OF_KEY[prefix])).fileIdFor(key as string);
    if (id) return `file:${id}`;
  }
  return `file:${await dedupUpload(deviceBackend, await pictureBlob(node), 'ref.png')}`;
}

/** Puts one device result into the canvas where the run's placement rules say. */
function applyResult(canvasId: string, plan: Plan, result: RunResult): void {
  const record = latestCanvas(canvasId);
  const unit = plan.units.find((u) => u.id === result.id);
  const node = unit && record?.nodes.find((n) => n.id === unit.nodeId);
  if (!record || !unit || !node) throw new Error('node gone');
  const output = result.outputs![0];
  const mode = unitSettings(unit, node, record, readAiConfig()).mode;
  const target = resultTarget(unit.kind, node, mode, record.nodes, record.connections);
  const prompt = String(node.metadata.composerContent || node.metadata.prompt || '');
  const media = { content: fileRawUrl(output.slice('file:'.length)), storageKey: output, status: 'success' as const, errorDetails: undefined, prompt };
  if (target.kind === 'fill') {
    updateNode(canvasId, target.nodeId, (n) => {
      const metadata: NodeMetadata = { ...n.metadata, ...media };
      delete metadata.autoPlaceholder;
      return { ...n, metadata };
    });
    return;
  }
  const size = target.type === 'video' ? fitInside({ width: 1280, height: 720 }, 420) : fitInside({ width: 1024, height: 1024 }, 640);
  const created = buildNode({ type: target.type, title: target.title, position: target.position, ...size, metadata: media });
  editCanvas(canvasId, (latest) => ({
    nodes: [...latest.nodes, created],
    connections: [...latest.connections, { id: `${target.from}-${created.id}`, fromNodeId: target.from, toNodeId: created.id }],
  }));
}

function follow(canvasId: string, runId: string, plan: Plan): void {
  follower?.cancel();
  useWorkflowStore.setState({ active: { canvasId, where: 'device', runId } });
  const nodesOf = (run: DeviceRun, nodes: readonly CanvasNode[] | undefined) => appliedFromNodes(run.results, nodes ?? []);
  follower = followRun(runId, {
    fetchRun: async (id) => (await api.getWorkflowRun(id)) as DeviceRun,
    apply: async (result) => applyResult(canvasId, plan, result),
    placed: (run) => nodesOf(run, latestCanvas(canvasId)?.nodes),
    saved: (run) => nodesOf(run, savedCanvas(canvasId)?.nodes),
    showStates: (run) => showBadges(canvasId, plan, deviceStates(run)),
    finished: (run, message) => {
      showBadges(canvasId, plan, deviceStates(run), true);
      if (run.status === 'success') notices.success(message);
      else notices.info(message);
      follower = null;
      useWorkflowStore.setState({ active: null });
    },
    setTimer: (step, ms) => setTimeout(step, ms),
    clearTimer: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
  });
}

export async function runPendingOnDevice(): Promise<void> {
  const pending = useWorkflowStore.getState().pending;
  if (!pending) return;
  const { canvasId, plan, states } = pending;
  useWorkflowStore.setState({ pending: null });
  const record = latestCanvas(canvasId);
  if (!record) return;
  const ai = readAiConfig();
  let steps;
  try {
    steps = await buildSteps(plan, states, record, {
      settings: (unit, node) => {
        const { mode, model, params } = unitSettings(unit, node, record, ai);
        const generation = node.metadata.generation as { prompt?: unknown } | undefined;
        const prompt = unit.kind === 'config' ? String(node.metadata.composerContent ?? node.metadata.prompt ?? '') : String(generation?.prompt ?? node.metadata.prompt ?? '');
        return { mode, model, prompt, seconds: params.seconds, scene: params.vscene, size: params.size };
      },
      fileRef,
    });
  } catch {
    notices.error('离线执行提交失败(设备端可能还未升级)');
    return;
  }
  if (steps.length === 0) {
    notices.info('没有需要执行的步骤');
    return;
  }
  let runId: string;
  try {
    const reply = (await api.createWorkflowRun({ project_id: canvasId, steps })) as { id?: unknown } | null;
    if (typeof reply?.id !== 'string' || !reply.id) throw new Error('no id');
    runId = reply.id;
  } catch {
    notices.error('离线执行提交失败(设备端可能还未升级)');
    return;
  }
  notices.success('已提交设备端离线执行,关闭客户端也会继续');
  follow(canvasId, runId, plan);
}

/** "停止运行": the page run stops after its unit; the device is told to stop after its step. */
export async function stopRun(): Promise<void> {
  const active = useWorkflowStore.getState().active;
  if (!active) return;
  if (active.where === 'page') {
    stopInPage = true;
    notices.info('将在当前单元完成后停止');
    return;
  }
  await requestStop(active.runId!);
}

/** On opening a canvas: a device run still going is followed again with a fresh plan. */
export async function resumeDeviceRun(canvasId: string): Promise<void> {
  let runs: DeviceRun[];
  try {
    const reply = await api.listWorkflowRuns(canvasId);
    runs = Array.isArray(reply) ? (reply as DeviceRun[]) : [];
  } catch {
    return;
  }
  const record = latestCanvas(canvasId);
  const running = runs.find((r) => r && r.project_id === canvasId && r.status === 'running');
  if (!record || !running || useWorkflowStore.getState().active) return;
  notices.info('检测到进行中的离线工作流,已恢复进度');
  follow(canvasId, running.id, planOf(record));
}

/** Leaving the canvas stops following; the device carries on. */
export function leaveCanvas(): void {
  follower?.cancel();
  follower = null;
  stopInPage = true;
  useWorkflowStore.setState({ pending: null, active: null });
}
