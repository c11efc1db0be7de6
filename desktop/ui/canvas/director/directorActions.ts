import { makeNode } from '../documents/nodeTypes';
import type { CanvasNode } from '../documents/types';
import { editCanvas, latestCanvas } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { deriveDirector } from './derivations';
import { parseScript } from './scriptImport';
import { holdsDirectorMode, SHOT_ROW_Y, SHOT_SPACING, shotsInOrder } from './shotNodes';
import { agentStoryboard, importedStoryboard, type AgentShot, type AgentStoryboardOptions, type AgentStoryboardResult, type StoryboardNodes } from './storyboardLayout';
import { reorderedPositions } from './strip';

export type Outcome = { ok: true; message?: string } | { ok: false; message: string };

export const MODE_LOCKED_TEXT = '画布已有导演台节点,无法关闭';
export const NO_SHOTS_TEXT = '未识别到任何镜头,请检查分镜格式(每个镜头一节:## 镜头 N)';

/** Turns director mode on or off; off is refused while shots, characters or scenes exist. */
export function setDirectorMode(canvasId: string, on: boolean): Outcome {
  const record = latestCanvas(canvasId);
  if (!record) return { ok: false, message: '未找到当前画布' };
  if (!on && record.nodes.some(holdsDirectorMode)) return { ok: false, message: MODE_LOCKED_TEXT };
  editCanvas(canvasId, (r) => (r.directorMode === on ? null : { directorMode: on }));
  return { ok: true };
}

/** Adds storyboard nodes, turns director mode on and clears the selection. */
function placeStoryboard(canvasId: string, board: StoryboardNodes): boolean {
  const placed = editCanvas(canvasId, (r) => ({
    nodes: [...r.nodes, ...board.nodes],
    connections: [...r.connections, ...board.connections],
    directorMode: true,
  }));
  if (placed) useEditorStore.setState({ selectedNodeIds: [], dialogNodeId: null });
  return placed;
}

/** "导入分镜": the Markdown storyboard becomes shots, characters and scenes. */
export function importScript(canvasId: string, markdown: string, now = Date.now()): Outcome {
  const record = latestCanvas(canvasId);
  if (!record) return { ok: false, message: '未找到当前画布' };
  const script = parseScript(markdown);
  if (!script.shots.length) return { ok: false, message: NO_SHOTS_TEXT };
  if (!placeStoryboard(canvasId, importedStoryboard(script, record.nodes, now))) return { ok: false, message: '画布当前只读,无法导入' };
  return { ok: true, message: `已导入 ${script.shots.length} 个镜头、${script.characters.length} 个角色、${script.scenes.length} 个场景` };
}

/** The canvas agent's storyboard layout. */
export function applyStoryboard(canvasId: string, shots: readonly AgentShot[], options: AgentStoryboardOptions, now = Date.now()): AgentStoryboardResult['summary'] & { message?: string } {
  const record = latestCanvas(canvasId);
  if (!record) return { shots: 0, characters: [], scenes: [] };
  const board = agentStoryboard(shots, options, record.nodes, now);
  if (!board.summary.shots || !placeStoryboard(canvasId, board)) return { ...board.summary, shots: 0 };
  return { ...board.summary, message: `Agent 已按剧本铺出 ${board.summary.shots} 个镜头` };
}

/** A strip drop: the shot moves to its new index and every shot is re-laid at index × 320. */
export function moveShot(canvasId: string, from: number, to: number): void {
  editCanvas(canvasId, (r) => {
    if (from === to) return null;
    const positions = reorderedPositions(shotsInOrder(r.nodes), from, to);
    return { nodes: r.nodes.map((n) => (positions.has(n.id) ? { ...n, position: positions.get(n.id)! } : n)) };
  });
}

/** "添加镜头": one step right of the last shot, on the shot row. */
export function addShot(canvasId: string, now = Date.now()): CanvasNode | null {
  let added: CanvasNode | null = null;
  editCanvas(canvasId, (r) => {
    const last = shotsInOrder(r.nodes).at(-1);
    const node = makeNode('shot', `shot-${now}`, { x: 0, y: 0 });
    const centreX = last ? last.position.x + last.width / 2 + SHOT_SPACING : 0;
    node.position = { x: centreX - node.width / 2, y: SHOT_ROW_Y - node.height / 2 };
    added = node;
    return { nodes: [...r.nodes, node] };
  });
  return added;
}

/** Keeps derived shot fields current; skipped while something is being dragged. */
export function deriveCanvas(canvasId: string): void {
  if (useEditorStore.getState().isDragging) return;
  editCanvas(canvasId, (r) => {
    const derived = deriveDirector({ nodes: r.nodes, connections: r.connections });
    return derived.nodes === r.nodes && derived.connections === r.connections ? null : derived;
  });
}
