// The node context the plug-in body frames mirror: a full copy when a frame mounts, then once
// per animation frame only what changed (nodes by identity, the order when it moved, the
// connections when they changed, and each frame's own node and selection). Frames that are not
// mounted get nothing.
import type { NodeDefaults } from '../../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../../documents/types';
import type { ModelChoices } from './aiCalls';

export interface SharedContext {
  nodes: readonly CanvasNode[];
  connections: readonly CanvasConnection[];
  selectedNodeIds: readonly string[];
  theme: string;
  scale: number;
  choices: ModelChoices;
  /** Each node type's defaults, so a frame adds nodes as the app does. */
  nodeTypes: Readonly<Record<string, NodeDefaults>>;
}

export interface SnapshotChanges {
  /** Nodes new or changed since the last push. */
  nodes?: CanvasNode[];
  /** Every node id in order, when the set or the order changed. */
  order?: string[];
  connections?: CanvasConnection[];
}

const sameOrder = (a: readonly CanvasNode[], b: readonly CanvasNode[]) => a.length === b.length && a.every((node, i) => node.id === b[i].id);

/** What changed from `before` to `after`, or null when nothing did. */
export function snapshotChanges(before: Pick<SharedContext, 'nodes' | 'connections'>, after: Pick<SharedContext, 'nodes' | 'connections'>): SnapshotChanges | null {
  const changes: SnapshotChanges = {};
  if (before.nodes !== after.nodes) {
    const known = new Map(before.nodes.map((node) => [node.id, node]));
    const changed = after.nodes.filter((node) => known.get(node.id) !== node);
    if (changed.length) changes.nodes = changed;
    if (!sameOrder(before.nodes, after.nodes)) changes.order = after.nodes.map((node) => node.id);
  }
  if (before.connections !== after.connections) changes.connections = [...after.connections];
  return Object.keys(changes).length ? changes : null;
}

export interface ContextFrame {
  nodeId: string;
  post(message: unknown): void;
}

/** What a frame gets with its mount message. */
export interface MountContext {
  node: CanvasNode | null;
  theme: string;
  scale: number;
  isSelected: boolean;
  snapshot: { nodes: CanvasNode[]; connections: CanvasConnection[] };
  models: ModelChoices['models'];
  defaults: ModelChoices['defaults'];
  nodeTypes: SharedContext['nodeTypes'];
}

export class ContextBatcher {
  private readonly frames = new Map<ContextFrame, { isSelected: boolean }>();
  private last: SharedContext | null = null;
  private cancel: (() => void) | null = null;

  /**
   * `read` gives the open canvas's state (null when none is open); `schedule` runs its callback
   * on the next animation frame and answers a canceller.
   */
  constructor(
    private readonly read: () => SharedContext | null,
    private readonly schedule: (tick: () => void) => () => void,
  ) {}

  mount(frame: ContextFrame): MountContext | null {
    const now = this.read();
    if (!now) return null;
    const isSelected = now.selectedNodeIds.includes(frame.nodeId);
    this.frames.set(frame, { isSelected });
    this.last ??= now;
    this.loop();
    return {
      node: now.nodes.find((node) => node.id === frame.nodeId) ?? null,
      theme: now.theme,
      scale: now.scale,
      isSelected,
      snapshot: { nodes: [...now.nodes], connections: [...now.connections] },
      models: now.choices.models,
      defaults: now.choices.defaults,
      nodeTypes: now.nodeTypes,
    };
  }

  unmount(frame: ContextFrame): void {
    this.frames.delete(frame);
    if (this.frames.size) return;
    this.cancel?.();
    this.cancel = null;
    this.last = null;
  }

  private loop(): void {
    this.cancel ??= this.schedule(() => {
      this.cancel = null;
      this.tick();
      if (this.frames.size) this.loop();
    });
  }

  /** Pushes what changed since the last push to every mounted frame. */
  tick(): void {
    const before = this.last;
    const now = this.read();
    if (!before || !now || !this.frames.size) return;
    this.last = now;
    const changes = snapshotChanges(before, now);
    const shared: Record<string, unknown> = {
      ...(changes ? { changes } : {}),
      ...(now.theme !== before.theme ? { theme: now.theme } : {}),
      ...(now.scale !== before.scale ? { scale: now.scale } : {}),
      ...(now.choices !== before.choices ? { models: now.choices.models, defaults: now.choices.defaults } : {}),
      ...(now.nodeTypes !== before.nodeTypes ? { nodeTypes: now.nodeTypes } : {}),
    };
    const changedNodes = new Map((changes?.nodes ?? []).map((node) => [node.id, node]));
    for (const [frame, seen] of this.frames) {
      const isSelected = now.selectedNodeIds.includes(frame.nodeId);
      const own = changedNodes.get(frame.nodeId);
      const message = { ...shared, ...(own ? { node: own } : {}), ...(isSelected !== seen.isSelected ? { isSelected } : {}) };
      seen.isSelected = isSelected;
      if (Object.keys(message).length) frame.post({ type: 'context', ...message });
    }
  }
}
