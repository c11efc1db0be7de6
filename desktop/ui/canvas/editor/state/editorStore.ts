import { create } from 'zustand';
import type { CanvasRecord } from '../../documents/types';
import type { HandleType } from '../connections/rules';
import type { History } from '../history/history';
import { emptyHistory } from '../history/history';
import type { Point, Viewport } from '../board/viewport';
import type { NodeClipboard } from './paste';
import type { CanvasOp } from './ops';
import type { AgentShot, AgentStoryboardOptions, AgentStoryboardSummary } from '../../director/storyboardLayout';

export type CanvasSnapshot = Pick<CanvasRecord, 'nodes' | 'connections' | 'viewport'> & {
  projectId: string;
  title: string;
  selectedNodeIds: string[];
};

/** What the agent panel and plug-ins reach while a canvas is open. */
export interface CanvasContext {
  snapshot(): CanvasSnapshot;
  applyOps(ops: CanvasOp[]): CanvasSnapshot | null;
  undoOps(): CanvasSnapshot | null;
  canUndo(): boolean;
}

export interface CreateMenu {
  screen: Point;
  world: Point;
  /** Set when the menu follows a connection dropped on empty canvas. */
  source?: { nodeId: string; handle: HandleType };
}

export interface EditorState {
  canvasId: string | null;
  selectedNodeIds: string[];
  selectedConnectionId: string | null;
  dialogNodeId: string | null;
  createMenu: CreateMenu | null;
  nodePicker: CreateMenu | null;
  clipboard: NodeClipboard | null;
  history: History;
  isDragging: boolean;
  /** Set by the editor when a canvas opens with `mode`; the agent panel reads it. */
  agentPanelRequested: boolean;
  canvasContext: CanvasContext | null;
  /** Called after nodes are removed, so unreferenced assets can be dropped. */
  onNodesRemoved: ((canvasId: string) => void) | null;
  /** The live viewport, read from the board (it is not React state while moving). */
  readViewport: (() => Viewport) | null;
  /** Moves the board's view (zoom bar, outline). */
  writeViewport: ((view: Viewport) => void) | null;
  minimapOpen: boolean;
  /** The tool bar's pointer tool: "hand" drags the view from anywhere on the board. */
  tool: 'select' | 'hand';
  /** Lays out an agent's storyboard on the open canvas; director mode fills it. */
  applyStoryboard: ((shots: AgentShot[], options: AgentStoryboardOptions) => AgentStoryboardSummary & { message?: string }) | null;
  /** Runs generation for a node; the generation slice fills it. */
  runGeneration: ((canvasId: string, run: { nodeId: string; mode: string; prompt: string }) => void) | null;
  /** Called after a config node's run produced something (the workflow slice keeps its fingerprint). */
  afterConfigRun: ((canvasId: string, configId: string) => void) | null;
}

export const initialEditorState = (): Omit<EditorState, 'onNodesRemoved' | 'runGeneration' | 'readViewport' | 'writeViewport' | 'afterConfigRun' | 'applyStoryboard'> => ({
  canvasId: null,
  selectedNodeIds: [],
  selectedConnectionId: null,
  dialogNodeId: null,
  createMenu: null,
  nodePicker: null,
  clipboard: null,
  history: emptyHistory(),
  isDragging: false,
  agentPanelRequested: false,
  canvasContext: null,
  minimapOpen: true,
  tool: 'select',
});

export const useEditorStore = create<EditorState>()(() => ({
  ...initialEditorState(),
  onNodesRemoved: null,
  runGeneration: null,
  readViewport: null,
  writeViewport: null,
  afterConfigRun: null,
  applyStoryboard: null,
}));

/** Escape: selection, menus, panels and the pending connection go. */
export const clearTransient = () =>
  useEditorStore.setState({ selectedNodeIds: [], selectedConnectionId: null, dialogNodeId: null, createMenu: null, nodePicker: null });
