// A plug-in node's dialog: the plug-in's `Panel` drawn in a sandboxed runner frame of its own,
// sized to the height the frame reports and closed by its close callback or Escape inside it.
import { useRef, useState } from 'react';
import { ChromeDialog } from '../../chrome/ChromeDialog';
import { nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { useEditorStore } from '../../editor/state/editorStore';
import { pluginTextOf } from '../bodySources';
import { readHostMessage } from '../protocol';
import { usePluginFrame } from '../usePluginFrame';
import { panelHeight } from './panelSize';

export default function PluginPanelDialog({ node }: { node: CanvasNode }) {
  const box = useRef<HTMLDivElement>(null);
  const [height, setHeight] = useState<number | null>(null);
  const pluginId = nodeTypeSource(node.type);
  const source = pluginId ? pluginTextOf(pluginId) : undefined;
  const close = () => useEditorStore.setState((s) => (s.dialogNodeId === node.id ? { dialogNodeId: null } : s));

  // the dialog's own messages beside the calls the frame makes
  const readSizeAndClose = ({ data }: MessageEvent) => {
    const message = readHostMessage(data);
    if (message?.type === 'size') setHeight(message.height);
    else if (message?.type === 'close') close();
  };
  const failed = usePluginFrame(box, {
    enabled: true,
    pluginId,
    source,
    node,
    part: 'Panel',
    className: 'block h-full w-full border-0 bg-transparent',
    onMessage: readSizeAndClose,
  });

  return (
    <ChromeDialog title={node.title || node.type} testId="plugin-panel" width={640} onClose={close}>
      {failed && <div className="text-xs text-red-500">{failed}</div>}
      <div ref={box} className="w-full" style={{ height: panelHeight(height, window.innerHeight) }} />
    </ChromeDialog>
  );
}
