// The plug-in frames' calls and context wired to this page: the open canvas, the AI channels,
// the plug-in database and the event bus.
import { fetchDeviceBlob, isDeviceAddress } from '../../../shell/api';
import { notices, useUiStore } from '../../../shell/state';
import { readAiConfig, useAiConfigStore } from '../../ai/configStore';
import { nodeDefaultsTable, nodeTypeVersion, type NodeDefaults } from '../../documents/nodeTypes';
import type { AiConfig } from '../../ai/types';
import { latestCanvas } from '../../editor/state/canvasEdits';
import { useEditorStore } from '../../editor/state/editorStore';
import type { CanvasOp } from '../../editor/state/ops';
import { generateChatText } from '../../generation/chat/chatText';
import { editImages, generateImages } from '../../generation/images';
import { generateVideo } from '../../generation/video/videoTasks';
import { editOwnNode } from '../ownNodeEdit';
import { aiHandlers, modelChoices, type AiDeps, type ModelChoices } from './aiCalls';
import { serveCalls, type CallHandlers } from './callServer';
import { ContextBatcher, type ContextFrame, type MountContext, type SharedContext } from './contextBatcher';
import { canvasEvents, portPeer } from './eventBus';
import { PluginStorage, STORAGE_BLOCKED, storageHandlers } from './pluginStorage';

const openCanvas = () => {
  const canvasId = useEditorStore.getState().canvasId;
  return canvasId ? latestCanvas(canvasId) : undefined;
};

const pageAi: AiDeps = {
  config: readAiConfig,
  canvasDefaults: () => openCanvas()?.generationDefaults,
  openConfigDialog: () => useAiConfigStore.getState().openConfigDialog(),
  generateImages,
  editImages,
  generateVideo,
  generateText: generateChatText,
  videoBytes: fetchDeviceBlob,
};

const pageStorage = new PluginStorage({ tellBlocked: () => notices.info(STORAGE_BLOCKED), blockedNoticeMs: 3000 });

/** A frame's writes to its own node: metadata merged, title and size; a write that lands nowhere fails. */
function writeOwnNode(nodeId: string, method: string, args: readonly unknown[]): null {
  if (!editOwnNode(nodeId, method, args)) throw new Error(`${method} was not applied: the node is gone, the canvas is read-only or the patch is not an object`);
  return null;
}

/** The canvas operations of a frame, one undo step; answers the new snapshot. */
function applyFrameOps(args: readonly unknown[]) {
  const ops = args[0];
  if (!Array.isArray(ops) || !ops.every((op) => !!op && typeof op === 'object' && typeof (op as CanvasOp).type === 'string')) {
    throw new Error('ops must be an array of operations');
  }
  const snapshot = useEditorStore.getState().canvasContext?.applyOps(ops as CanvasOp[]);
  if (!snapshot) throw new Error('no open canvas could take the operations');
  return snapshot;
}

export interface FrameIdentity {
  pluginId: string;
  nodeId: string;
}

/** Every call a plug-in frame of this page may make; `extra` adds the frame kind's own (panels). */
function frameHandlers(port: MessagePort, frame: FrameIdentity, extra: CallHandlers = {}): { handlers: CallHandlers; peer: ReturnType<typeof portPeer> } {
  const peer = portPeer(port);
  const handlers: CallHandlers = {
    updateMetadata: (args) => writeOwnNode(frame.nodeId, 'updateMetadata', args),
    updateNode: (args) => writeOwnNode(frame.nodeId, 'updateNode', args),
    applyOps: applyFrameOps,
    emit: (args) => {
      if (typeof args[0] !== 'string' || !args[0]) throw new Error('event name must be a text');
      canvasEvents.emit(args[0], args[1], peer);
      return null;
    },
    ...storageHandlers(pageStorage, frame.pluginId),
    ...aiHandlers(pageAi, isDeviceAddress),
    ...extra,
  };
  return { handlers, peer };
}

// recomputed only when the stored configuration or the canvas's defaults change, so an unchanged
// list is never pushed again
let choicesFor: { stored: AiConfig; defaults: unknown; choices: ModelChoices } | null = null;
function currentChoices(defaults: Record<string, Record<string, unknown>> | undefined): ModelChoices {
  const stored = useAiConfigStore.getState().config;
  if (choicesFor?.stored !== stored || choicesFor.defaults !== defaults) choicesFor = { stored, defaults, choices: modelChoices(readAiConfig(), defaults) };
  return choicesFor.choices;
}

// rebuilt only when a type is registered or removed, so an unchanged table is never pushed again
let typesFor: { version: number; table: Record<string, NodeDefaults> } | null = null;
function currentNodeTypes(): Record<string, NodeDefaults> {
  if (typesFor?.version !== nodeTypeVersion()) typesFor = { version: nodeTypeVersion(), table: nodeDefaultsTable() };
  return typesFor.table;
}

function readShared(): SharedContext | null {
  const record = openCanvas();
  if (!record) return null;
  const { selectedNodeIds, readViewport } = useEditorStore.getState();
  return {
    nodes: record.nodes,
    connections: record.connections,
    selectedNodeIds,
    theme: useUiStore.getState().theme,
    scale: readViewport?.().k ?? record.viewport.k,
    choices: currentChoices(record.generationDefaults),
    nodeTypes: currentNodeTypes(),
  };
}

const contextBatcher = new ContextBatcher(readShared, (tick) => {
  const frame = requestAnimationFrame(tick);
  return () => cancelAnimationFrame(frame);
});

/**
 * Serves a mounted body frame: its calls, the event bus and the batched context. Answers the
 * mount context (null when no canvas is open) and the function that lets the frame go.
 */
export function attachBodyFrame(port: MessagePort, frame: FrameIdentity, extra?: CallHandlers): { context: MountContext | null; detach(): void } {
  const { handlers, peer } = frameHandlers(port, frame, extra);
  const stopCalls = serveCalls(port, handlers);
  const leaveBus = canvasEvents.join(peer);
  const member: ContextFrame = { nodeId: frame.nodeId, post: (message) => port.postMessage(message) };
  const context = contextBatcher.mount(member);
  return {
    context,
    detach: () => {
      contextBatcher.unmount(member);
      leaveBus();
      stopCalls();
    },
  };
}
