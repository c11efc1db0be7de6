import { lazy, Suspense, useEffect, useMemo, useState } from 'react';
import { useLocation, useSearch } from 'wouter';
import { useCanvasStore } from '../documents/canvasStore';
import { settleLoadingNode } from '../documents/repairs';
import type { CanvasRecord } from '../documents/types';
import { CanvasChrome } from '../chrome/CanvasChrome';
import { nodeTypeDefinition } from '../documents/nodeTypes';
import { PluginHostFeed } from '../plugins/HostFeed';
import { plan } from '../workflow/plan';
import { requestRun } from '../workflow/runController';
import { RunButton } from '../workflow/RunControls';
import { Board } from './board/Board';
import { ConfigNodePanel } from './panels/ConfigNodePanel';
import { ExecutionBar } from './panels/ExecutionBar';
import { generateNode } from './generation/generateNode';
import { generateFromToolbar, type WorkflowHooks } from './generation/toolbarGenerate';
import { attachHistory, type CanvasHistory } from './history/canvasHistory';
import { editNodes, latestCanvas } from './state/canvasEdits';
import { createCanvasContext } from './state/canvasContext';
import { initialEditorState, useEditorStore } from './state/editorStore';
import './editor.css';

const BAR_TYPES = new Set(['image', 'video', 'audio', 'text']);
const DirectorLayer = lazy(() => import('../director/DirectorLayer'));
const PluginPanelDialog = lazy(() => import('../plugins/panels/PluginPanelDialog'));

/** The open node's panel: config nodes have theirs, media and text nodes the execution bar. */
function NodePanel({ record, readOnly }: { record: CanvasRecord; readOnly: boolean }) {
  const dialogNodeId = useEditorStore((s) => s.dialogNodeId);
  const node = dialogNodeId ? record.nodes.find((n) => n.id === dialogNodeId) : undefined;
  if (node?.type === 'config') return <ConfigNodePanel key={node.id} record={record} node={node} readOnly={readOnly} />;
  if (node && BAR_TYPES.has(node.type)) return <ExecutionBar key={node.id} record={record} node={node} readOnly={readOnly} />;
  const builtinPanel = node && nodeTypeDefinition(node.type).panel === 'builtin' ? nodeTypeDefinition(node.type).builtinPanel : undefined;
  if (node && builtinPanel) {
    // a plug-in type drawn with the built-in prompt panel, in the mode it asked for
    const inMode = { ...node, metadata: { ...node.metadata, generationMode: builtinPanel.mode } };
    return <ExecutionBar key={node.id} record={record} node={inMode} readOnly={readOnly} />;
  }
  if (node && nodeTypeDefinition(node.type).panel === 'plugin') {
    return (
      <Suspense fallback={null}>
        <PluginPanelDialog key={node.id} node={node} />
      </Suspense>
    );
  }
  return null;
}

const AGENT_MODES = new Set(['new', 'recent', 'choose']);

const WORKFLOW: WorkflowHooks = {
  isUnit: (canvasId, nodeId) => {
    const record = latestCanvas(canvasId);
    return !!record && plan(record).units.some((unit) => unit.nodeId === nodeId);
  },
  runFrom: requestRun,
};
/** Loading nodes are settled once per page life: a later open may have a generation running. */
const settledCanvases = new Set<string>();

function settleInterrupted(canvasId: string) {
  if (settledCanvases.has(canvasId)) return;
  settledCanvases.add(canvasId);
  editNodes(canvasId, (nodes) =>
    nodes.some((n) => n.metadata.status === 'loading')
      ? nodes.map((n) => {
          const metadata = settleLoadingNode(n.metadata);
          return metadata === n.metadata ? n : { ...n, metadata };
        })
      : nodes,
  );
}

/** "/canvas/:id": opens one canvas; the offline copy opens read-only and re-opens from the device when it answers. */
export default function EditorPage({ params }: { params: { id: string } }) {
  const id = params.id;
  const [, navigate] = useLocation();
  const search = useSearch();
  const complete = useCanvasStore((s) => s.complete);
  const source = useCanvasStore((s) => s.source);
  const record = useCanvasStore((s) => s.projects.find((p) => p.id === id));
  const present = record !== undefined;
  const readOnly = source !== 'server';
  const [history, setHistory] = useState<CanvasHistory | null>(null);

  useEffect(() => {
    // stored plug-ins start with the first canvas opened; their code lives in its own chunk
    void import('../plugins/startup').then((startup) => startup.startPluginsOnce());
  }, []);

  useEffect(() => {
    if (complete && !present) navigate('/canvas', { replace: true });
  }, [complete, present, navigate]);

  useEffect(() => {
    if (!present) return;
    useEditorStore.setState({ ...initialEditorState(), canvasId: id });
    if (!readOnly) settleInterrupted(id);
    const attached = attachHistory(id);
    attached.reset();
    setHistory(attached);
    const query = new URLSearchParams(search);
    const mode = query.get('mode');
    useEditorStore.setState({
      canvasContext: createCanvasContext(id),
      agentPanelRequested: !!mode && AGENT_MODES.has(mode) && !query.get('agentUrl'),
      runGeneration: generateNode,
    });
    return () => {
      attached.dispose();
      useEditorStore.setState({ ...initialEditorState(), runGeneration: null });
    };
  }, [id, present, readOnly]); // eslint-disable-line react-hooks/exhaustive-deps

  const undo = useMemo(() => () => history?.undo(), [history]);
  const redo = useMemo(() => () => history?.redo(), [history]);

  if (!record || !history) {
    return <div data-testid="canvas-editor-loading" className="canvas-editor h-full" />;
  }
  return (
    <div data-testid="canvas-editor" data-readonly={readOnly || undefined} className="canvas-editor relative h-full">
      <Board key={`${id}:${source}`} record={record} readOnly={readOnly} undo={undo} redo={redo} />
      <CanvasChrome
        record={record}
        readOnly={readOnly}
        undo={undo}
        redo={redo}
        runButton={<RunButton canvasId={id} readOnly={readOnly} />}
        runFrom={(nodeId) => requestRun(id, nodeId)}
        actions={{ generate: (nodeId) => void generateFromToolbar(id, nodeId, WORKFLOW) }}
      />
      <NodePanel record={record} readOnly={readOnly} />
      <PluginHostFeed nodes={record.nodes} connections={record.connections} />
      <Suspense fallback={null}>
        <DirectorLayer record={record} readOnly={readOnly} />
      </Suspense>
    </div>
  );
}
