// Keeps every running plug-in's host frame told about the open canvas's nodes of its types, so
// their derived data stays current; renders nothing.
import { useEffect, useSyncExternalStore } from 'react';
import { useUiStore } from '../../shell/state';
import { nodeTypeSource, nodeTypeVersion, subscribeNodeTypes } from '../documents/nodeTypes';
import type { CanvasNode } from '../documents/types';
import { feedHosts, hostLinksVersion, subscribeHostLinks } from './hostLinks';

export function PluginHostFeed({ nodes }: { nodes: readonly CanvasNode[] }) {
  const links = useSyncExternalStore(subscribeHostLinks, hostLinksVersion);
  const types = useSyncExternalStore(subscribeNodeTypes, nodeTypeVersion);
  const theme = useUiStore((s) => s.theme);
  useEffect(() => feedHosts(nodes, theme, nodeTypeSource), [nodes, theme, links, types]);
  // leaving the canvas: the frames forget its nodes
  useEffect(() => () => feedHosts([], theme, nodeTypeSource), [theme]);
  return null;
}
