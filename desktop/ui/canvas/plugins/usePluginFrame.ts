// Opens a plug-in node's runner frame inside `box`, serves the calls it makes and mounts one of the
// plug-in's parts in it; the frame is released when the node, text or `enabled` changes or on unmount.
import { useEffect, useState, type RefObject } from 'react';
import { PLUGIN_NODE_PARTS, startPluginNode } from '../../runner/canvas/pluginNode';
import { openRunner } from '../../runner/runnerFrame';
import type { CanvasNode } from '../documents/types';
import { attachBodyFrame } from './calls/pageCalls';
import { panelCalls } from './panels/panelRequests';

export interface PluginFrameOptions {
  enabled: boolean;
  pluginId: string | undefined;
  source: string | undefined;
  node: CanvasNode;
  part: 'Content' | 'Panel';
  className: string;
  // messages from the frame beside the calls it makes
  onMessage?: (event: MessageEvent) => void;
}

// Returns the reason the frame could not be opened, or ''.
export function usePluginFrame(box: RefObject<HTMLElement | null>, options: PluginFrameOptions): string {
  const { enabled, pluginId, source, node, part, className, onMessage } = options;
  const [failed, setFailed] = useState('');

  useEffect(() => {
    if (!enabled || !pluginId || !source) return;
    const abort = new AbortController();
    let release: () => void = () => undefined;
    openRunner({
      host: 'canvas-runner',
      page: 'plugin/node',
      start: startPluginNode,
      parts: PLUGIN_NODE_PARTS,
      parent: box.current ?? undefined,
      signal: abort.signal,
      visible: { sandbox: 'allow-scripts', title: node.title || node.type, className },
    }).then(
      (opened) => {
        const served = attachBodyFrame(opened.port, { pluginId, nodeId: node.id }, panelCalls(node.id));
        if (onMessage) opened.port.addEventListener('message', onMessage);
        release = () => {
          if (onMessage) opened.port.removeEventListener('message', onMessage);
          served.detach();
          opened.dispose();
        };
        if (abort.signal.aborted) return release();
        opened.port.postMessage({ type: 'mount', pluginId, source, nodeType: node.type, part, context: served.context });
      },
      (error: unknown) => !abort.signal.aborted && setFailed(error instanceof Error ? error.message : String(error)),
    );
    return () => {
      abort.abort();
      release();
    };
    // one frame per plug-in text and node while enabled; later changes are pushed in batches
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [enabled, pluginId, source, node.id, node.type]);

  return failed;
}
