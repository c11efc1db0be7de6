// Keeps every running plug-in's host frame told about the open canvas's nodes of its types and
// what they are connected to, so their derived data and handlers stay current; renders nothing.
import { useEffect, useSyncExternalStore } from 'react';
import { useUiStore } from '../../shell/state';
import { nodeTypeSource, nodeTypeVersion, subscribeNodeTypes } from '../documents/nodeTypes';
import type { CanvasConnection, CanvasNode } from '../documents/types';
import { feedHosts, hostLinksVersion, subscribeHostLinks } from './hostLinks';

export function PluginHostFeed({ nodes, connections }: { nodes: readonly CanvasNode[]; connections: readonly CanvasConnection[] }) {
  const links = useSyncExternalStore(subscribeHostLinks, hostLinksVersion);
  const types = useSyncExternalStore(subscribeNodeTypes, nodeTypeVersion);
  const theme = useUiStore((s) => s.theme);
  useEffect(() => feedHosts(nodes, connections, theme, nodeTypeSource), [nodes, connections, theme, links, types]);
  // leaving the canvas: the frames forget its nodes
  useEffect(() => () => feedHosts([], [], theme, nodeTypeSource), [theme]);
  return null;
}
