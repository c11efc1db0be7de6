// A plug-in node's body, drawn by the plug-in's `Content` in a sandboxed runner frame of its own.
// The frame gets the node, theme and selection pushed and may change only its own node.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { startPluginNode } from '../../runner/canvas/pluginNode';
import { openRunner, type RunnerSession } from '../../runner/runnerFrame';
import { useUiStore } from '../../shell/state';
import type { CanvasNode } from '../documents/types';
import { editNodes } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import type { PluginBody } from './bodySources';
import { bodyInteractive, derivedOf, subscribeDerived } from './derivedData';
import { applyBodyCall } from './bodyCalls';
import { closePluginPanel, openPluginPanel, pluginDoubleClick } from './panels/panelRequests';
import { readHostMessage } from './protocol';

const PANEL_CALLS: Record<string, (nodeId: string) => unknown> = { openPanel: openPluginPanel, closePanel: closePluginPanel, doubleClick: pluginDoubleClick };

export function answerCalls(port: MessagePort, nodeId: string) {
  port.onmessage = ({ data }: MessageEvent) => {
    const message = readHostMessage(data);
    if (message?.type !== 'call') return;
    const panelCall = PANEL_CALLS[message.method];
    if (panelCall) {
      void panelCall(nodeId);
      port.postMessage({ type: 'result', id: message.id, value: null });
      return;
    }
    const canvasId = useEditorStore.getState().canvasId;
    let applied = false;
    if (canvasId) {
      editNodes(canvasId, (nodes) =>
        nodes.map((node) => {
          const next = node.id === nodeId ? applyBodyCall(node, message.method, message.args) : null;
          applied ||= !!next;
          return next ?? node;
        }),
      );
    }
    port.postMessage(applied || message.method === 'emit' ? { type: 'result', id: message.id, value: null } : { type: 'result', id: message.id, error: `${message.method} is not available here` });
  };
}

export default function PluginBodyFrame({ node, body }: { node: CanvasNode; body: PluginBody }) {
  const box = useRef<HTMLDivElement>(null);
  const session = useRef<RunnerSession | null>(null);
  const theme = useUiStore((s) => s.theme);
  const isSelected = useEditorStore((s) => s.selectedNodeIds.includes(node.id));
  const latest = useRef({ node, theme, isSelected, scale: 1 });
  latest.current = { node, theme, isSelected, scale: 1 };
  const [failed, setFailed] = useState('');

  useEffect(() => {
    const abort = new AbortController();
    openRunner({
      host: 'canvas-runner',
      page: 'plugin/node',
      start: startPluginNode,
      parent: box.current ?? undefined,
      signal: abort.signal,
      visible: { sandbox: 'allow-scripts', title: node.title || node.type, className: 'h-full w-full border-0 bg-transparent' },
    }).then(
      (opened) => {
        session.current = opened;
        answerCalls(opened.port, node.id);
        opened.port.postMessage({ type: 'mount', pluginId: body.pluginId, source: body.source, nodeType: node.type, part: 'Content', context: latest.current });
      },
      (error: unknown) => !abort.signal.aborted && setFailed(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      abort.abort();
      session.current?.dispose();
      session.current = null;
    };
    // one frame per plug-in text and node; later changes are pushed below
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [body.pluginId, body.source, node.id, node.type]);

  useEffect(() => {
    session.current?.port.postMessage({ type: 'context', node, theme, isSelected, scale: 1 });
  }, [node, theme, isSelected]);

  const derived = useSyncExternalStore(subscribeDerived, () => derivedOf(node.id));
  const interactive = bodyInteractive(node.metadata, derived);
  return (
    <div ref={box} data-testid="plugin-body" data-interactive={interactive || undefined} className="relative h-full w-full">
      {failed && <div className="p-2 text-xs text-red-500">{failed}</div>}
      {/* in move mode the frame takes no pointer or wheel input: dragging moves the node */}
      {!interactive && <div data-testid="plugin-body-cover" className="absolute inset-0" />}
    </div>
  );
}
