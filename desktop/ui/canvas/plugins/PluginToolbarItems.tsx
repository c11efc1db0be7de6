// A plug-in node's own items on the floating bar: the 移动/交互 toggle for types that ask for it,
// then the items its host frame computed. The app draws them; a click runs the item's handler in
// that frame. Icons are text or an image address, never markup from the plug-in.
import { useSyncExternalStore } from 'react';
import { TOOLBAR_ITEM_CLASS, ToolbarButton } from '../chrome/ToolbarButton';
import { isKnownNodeType, nodeTypeDefinition, nodeTypeSource, nodeTypeVersion, subscribeNodeTypes } from '../documents/nodeTypes';
import type { CanvasNode } from '../documents/types';
import { updateNode } from '../editor/state/canvasEdits';
import { derivedOf, interactionToggleItem, subscribeDerived, type PluginToolbarItem } from './derivedData';
import { clickToolbarItem } from './hostLinks';

function ItemIcon({ icon }: { icon: NonNullable<PluginToolbarItem['icon']> }) {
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
        <button type="button" title={toggle.title} data-tool={toggle.id} aria-pressed={node.metadata.interactive === true} className={TOOLBAR_ITEM_CLASS} onClick={switchMode}>
          {toggle.label}
        </button>
      )}
      {derived?.toolbar.map((item) => (
        <ToolbarButton
          key={item.id}
          tool={item.id}
          title={item.title}
          label={item.label}
          icon={item.icon && <ItemIcon icon={item.icon} />}
          showLabel={labels || !item.icon}
          active={item.active}
          aria-pressed={item.active}
          data-plugin-tool=""
          onClick={() => clickToolbarItem(pluginId, node.id, item.id)}
        />
      ))}
    </>
  );
}
