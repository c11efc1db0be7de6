// The tool bar's "扩展节点": plug-in node types, shown only while any is registered.
import { useState, useSyncExternalStore } from 'react';
import { createMenuTypes, nodeTypeSource, nodeTypeVersion, subscribeNodeTypes } from '../documents/nodeTypes';
import { MenuBox, MenuItem } from '../chrome/Popover';
import { pluginMenuTypes } from './pluginRows';

export function PluginNodesMenu({ className, onAdd }: { className: string; onAdd(type: string): void }) {
  const [open, setOpen] = useState(false);
  useSyncExternalStore(subscribeNodeTypes, nodeTypeVersion);
  const types = pluginMenuTypes(createMenuTypes(), nodeTypeSource);
  if (types.length === 0) return null;
  return (
    <>
      <button type="button" title="扩展节点" aria-expanded={open} className={className} onClick={() => setOpen((v) => !v)}>
        扩展节点
      </button>
      {open && (
        <MenuBox label="扩展节点" className="absolute left-full top-1/3 ml-2" onClose={() => setOpen(false)}>
          {types.map((definition) => (
            <MenuItem key={definition.type} label={definition.title} onPick={() => (setOpen(false), onAdd(definition.type))} />
          ))}
        </MenuBox>
      )}
    </>
  );
}
