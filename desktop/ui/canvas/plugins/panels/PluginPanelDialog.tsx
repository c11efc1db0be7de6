// A plug-in node's dialog: the plug-in's `Panel` drawn in a sandboxed runner frame of its own,
// sized to the height the frame reports and closed by its close callback or Escape inside it.
import { useEffect, useRef, useState } from 'react';
import { PLUGIN_NODE_PARTS, startPluginNode } from '../../../runner/canvas/pluginNode';
import { openRunner } from '../../../runner/runnerFrame';
import { ChromeDialog } from '../../chrome/ChromeDialog';
import { nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { useEditorStore } from '../../editor/state/editorStore';
import { pluginTextOf } from '../bodySources';
import { attachBodyFrame } from '../calls/pageCalls';
import { readHostMessage } from '../protocol';
import { panelCalls } from './panelRequests';
import { panelHeight } from './panelSize';

export default function PluginPanelDialog({ node }: { node: CanvasNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState<number | null>(null);
  const [failed, setFailed] = useState('');
  const pluginId = nodeTypeSource(node.type);
  const source = pluginId ? pluginTextOf(pluginId) : undefined;
  const close = () => useEditorStore.setState((s) => (s.dialogNodeId === node.id ? { dialogNodeId: null } : s));

  useEffect(() => {
    if (!pluginId || !source) return;
    const abort = new AbortController();
    let release: () => void = () => undefined;
    openRunner({
      host: 'canvas-runner',
      page: 'plugin/node',
      start: startPluginNode,
      parts: PLUGIN_NODE_PARTS,
      parent: box.current ?? undefined,
      signal: abort.signal,
      visible: { sandbox: 'allow-scripts', title: node.title || node.type, className: 'block h-full w-full border-0 bg-transparent' },
    }).then(
      (opened) => {
        const served = attachBodyFrame(opened.port, { pluginId, nodeId: node.id }, panelCalls(node.id));
        // the dialog's own messages beside the calls the frame makes
        const readSizeAndClose = ({ data }: MessageEvent) => {
          const message = readHostMessage(data);
          if (message?.type === 'size') setHeight(message.height);
          else if (message?.type === 'close') close();
        };
        opened.port.addEventListener('message', readSizeAndClose);
        release = () => {
          opened.port.removeEventListener('message', readSizeAndClose);
          served.detach();
          opened.dispose();
        };
        if (abort.signal.aborted) return release();
        opened.port.postMessage({ type: 'mount', pluginId, source, nodeType: node.type, part: 'Panel', context: served.context });
      },
      (error: unknown) => !abort.signal.aborted && setFailed(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      abort.abort();
      release();
    };
    // one frame per dialog; later changes are pushed in batches
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [pluginId, source, node.id, node.type]);

  return (
    <ChromeDialog title={node.title || node.type} testId="plugin-panel" width={640} onClose={close}>
      {failed && <div className="text-xs text-red-500">{failed}</div>}
      <div ref={box} className="w-full" style={{ height: panelHeight(height, window.innerHeight) }} />
    </ChromeDialog>
  );
}
