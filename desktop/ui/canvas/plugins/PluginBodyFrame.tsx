// A plug-in node's body, drawn by the plug-in's `Content` in a sandboxed runner frame of its own.
// The frame mirrors the canvas from batched pushes; it writes its own node directly and any
// other only through canvas operations. It exists only while the node is on screen.
import { useEffect, useRef, useState, useSyncExternalStore } from 'react';
import { PLUGIN_NODE_PARTS, startPluginNode } from '../../runner/canvas/pluginNode';
import { openRunner } from '../../runner/runnerFrame';
import type { CanvasNode } from '../documents/types';
import type { PluginBody } from './bodySources';
import { attachBodyFrame } from './calls/pageCalls';
import { useVisible } from './calls/useVisible';
import { bodyInteractive, derivedOf, subscribeDerived } from './derivedData';
import { panelCalls } from './panels/panelRequests';

export default function PluginBodyFrame({ node, body }: { node: CanvasNode; body: PluginBody }) {
  const box = useRef<HTMLDivElement>(null);
  const [failed, setFailed] = useState('');
  // a frame per node costs a page: only nodes on screen get one
  const visible = useVisible(box);

  useEffect(() => {
    if (!visible) return;
    const abort = new AbortController();
    let release: () => void = () => undefined;
    openRunner({
      host: 'canvas-runner',
      page: 'plugin/node',
      start: startPluginNode,
      parts: PLUGIN_NODE_PARTS,
      parent: box.current ?? undefined,
      signal: abort.signal,
      visible: { sandbox: 'allow-scripts', title: node.title || node.type, className: 'h-full w-full border-0 bg-transparent' },
    }).then(
      (opened) => {
        const served = attachBodyFrame(opened.port, { pluginId: body.pluginId, nodeId: node.id }, panelCalls(node.id));
        release = () => {
          served.detach();
          opened.dispose();
        };
        if (abort.signal.aborted) return release();
        opened.port.postMessage({ type: 'mount', pluginId: body.pluginId, source: body.source, nodeType: node.type, part: 'Content', context: served.context });
      },
      (error: unknown) => !abort.signal.aborted && setFailed(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      abort.abort();
      release();
    };
    // one frame per plug-in text and node while on screen; later changes are pushed in batches
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [visible, body.pluginId, body.source, node.id, node.type]);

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
