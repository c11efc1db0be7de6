// A plug-in node's dialog: the plug-in's `Panel` drawn in a sandboxed runner frame of its own,
// sized to the height the frame reports and closed by its close callback or Escape inside it.
import { useEffect, useRef, useState } from 'react';
import { startPluginNode } from '../../../runner/canvas/pluginNode';
import { openRunner, type RunnerSession } from '../../../runner/runnerFrame';
import { useUiStore } from '../../../shell/state';
import { ChromeDialog } from '../../chrome/ChromeDialog';
import { nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { useEditorStore } from '../../editor/state/editorStore';
import { pluginTextOf } from '../bodySources';
import { answerCalls } from '../PluginBodyFrame';
import { readHostMessage } from '../protocol';
import { panelHeight } from './panelSize';

export default function PluginPanelDialog({ node }: { node: CanvasNode }) {
  const box = useRef<HTMLDivElement>(null);
  const session = useRef<RunnerSession | null>(null);
  const theme = useUiStore((s) => s.theme);
  const latest = useRef({ node, theme, isSelected: true, scale: 1 });
  latest.current = { node, theme, isSelected: true, scale: 1 };
  const [height, setHeight] = useState<number | null>(null);
  const [failed, setFailed] = useState('');
  const pluginId = nodeTypeSource(node.type);
  const source = pluginId ? pluginTextOf(pluginId) : undefined;
  const close = () => useEditorStore.setState((s) => (s.dialogNodeId === node.id ? { dialogNodeId: null } : s));

  useEffect(() => {
    if (!pluginId || !source) return;
    const abort = new AbortController();
    openRunner({
      host: 'canvas-runner',
      page: 'plugin/node',
      start: startPluginNode,
      parent: box.current ?? undefined,
      signal: abort.signal,
      visible: { sandbox: 'allow-scripts', title: node.title || node.type, className: 'block h-full w-full border-0 bg-transparent' },
    }).then(
      (opened) => {
        session.current = opened;
        answerCalls(opened.port, node.id);
        const calls = opened.port.onmessage;
        opened.port.onmessage = (event: MessageEvent) => {
          const message = readHostMessage(event.data);
          if (message?.type === 'size') setHeight(message.height);
          else if (message?.type === 'close') close();
          else calls?.call(opened.port, event);
        };
        opened.port.postMessage({ type: 'mount', pluginId, source, nodeType: node.type, part: 'Panel', context: latest.current });
      },
      (error: unknown) => !abort.signal.aborted && setFailed(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      abort.abort();
      session.current?.dispose();
      session.current = null;
    };
    // one frame per dialog; later changes are pushed below
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pluginId, source, node.id, node.type]);

  useEffect(() => {
    session.current?.port.postMessage({ type: 'context', node, theme, isSelected: true, scale: 1 });
  }, [node, theme]);

  return (
    <ChromeDialog title={node.title || node.type} testId="plugin-panel" width={640} onClose={close}>
      {failed && <div className="text-xs text-red-500">{failed}</div>}
      <div ref={box} className="w-full" style={{ height: panelHeight(height, window.innerHeight) }} />
    </ChromeDialog>
  );
}
