// A plug-in node's body, drawn by the plug-in's `Content` in a sandboxed runner frame of its own.
// The frame mirrors the canvas from batched pushes; it writes its own node directly and any
// other only through canvas operations. It exists only while the node is on screen.
import { useRef, useSyncExternalStore } from 'react';
import type { CanvasNode } from '../documents/types';
import type { PluginBody } from './bodySources';
import { useVisible } from './calls/useVisible';
import { bodyInteractive, derivedOf, subscribeDerived } from './derivedData';
import { usePluginFrame } from './usePluginFrame';

export default function PluginBodyFrame({ node, body }: { node: CanvasNode; body: PluginBody }) {
  const box = useRef<HTMLDivElement>(null);
  // a frame per node costs a page: only nodes on screen get one
  const visible = useVisible(box);

  const failed = usePluginFrame(box, {
    enabled: visible,
    pluginId: body.pluginId,
    source: body.source,
    node,
    part: 'Content',
    className: 'h-full w-full border-0 bg-transparent',
  });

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
