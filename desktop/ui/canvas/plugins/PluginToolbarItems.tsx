// A plug-in node's own items on the floating bar: the 移动/交互 toggle for types that ask for it,
// then the items its host frame computed. The app draws them; a click runs the item's handler in
// that frame. Icons are text or an image address, never markup from the plug-in.
import { useSyncExternalStore } from 'react';
import { isKnownNodeType, nodeTypeDefinition, nodeTypeSource, nodeTypeVersion, subscribeNodeTypes } from '../documents/nodeTypes';
import type { CanvasNode } from '../documents/types';
import { updateNode } from '../editor/state/canvasEdits';
import { derivedOf, interactionToggleItem, subscribeDerived, type PluginToolbarItem } from './derivedData';
import { clickToolbarItem } from './hostLinks';

const ITEM_CLASS = 'flex items-center rounded px-2 py-1 hover:bg-[var(--ic-hover)]';

function ItemIcon({ icon }: { icon: PluginToolbarItem['icon'] }) {
  if (!icon) return null;
  if ('text' in icon) return <span aria-hidden>{icon.text}</span>;
  return <img src={icon.image} alt="" aria-hidden referrerPolicy="no-referrer" className="h-3.5 w-3.5 object-contain" />;
}

export function PluginToolbarItems({ canvasId, node, labels }: { canvasId: string; node: CanvasNode; labels: boolean }) {
  useSyncExternalStore(subscribeNodeTypes, nodeTypeVersion);
  const derived = useSyncExternalStore(subscribeDerived, () => derivedOf(node.id));
  const pluginId = nodeTypeSource(node.type);
  if (!pluginId || pluginId === 'builtin' || !isKnownNodeType(node.type)) return null;
  const toggle = nodeTypeDefinition(node.type).interactionToggle && !derived?.forceInteractive ? interactionToggleItem(node.metadata.interactive === true) : null;
  const switchMode = () => updateNode(canvasId, node.id, (n) => ({ ...n, metadata: { ...n.metadata, interactive: n.metadata.interactive !== true } }));
  return (
    <>
      {toggle && (
        <button type="button" title={toggle.title} data-tool={toggle.id} aria-pressed={node.metadata.interactive === true} className={ITEM_CLASS} onClick={switchMode}>
          {toggle.label}
        </button>
      )}
      {derived?.toolbar.map((item) => (
        <button
          key={item.id}
          type="button"
          title={item.title}
          aria-label={item.label}
          aria-pressed={item.active}
          data-tool={item.id}
          data-plugin-tool=""
          className={`${ITEM_CLASS} ${item.active ? 'text-[var(--ic-primary)]' : ''}`}
          onClick={() => clickToolbarItem(pluginId, node.id, item.id)}
        >
          <ItemIcon icon={item.icon} />
          {(labels || !item.icon) && <span className={item.icon ? 'ml-1' : ''}>{item.label}</span>}
        </button>
      ))}
    </>
  );
}
