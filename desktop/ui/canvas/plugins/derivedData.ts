// What the editor needs of a plug-in node at once (its resource, aspect lock, interaction and
// tool-bar items) is computed in the plug-in's host frame and kept here, per node, as plain
// data. Kept free of the plug-in machinery so the editor can read it synchronously.
import { changeSignal } from '../../shared/changeSignal';
import type { HostMessage } from './protocol';
import { iconOf } from './protocol';

export type PluginResourceKind = 'image' | 'video' | 'audio' | 'text';

export interface PluginToolbarItem {
  id: string;
  label: string;
  title: string;
  icon: { text: string } | { image: string } | null;
  active: boolean;
}

export interface DerivedData {
  resource: { kind: PluginResourceKind; text: string } | null;
  keepAspectRatio: boolean;
  forceInteractive: boolean;
  toolbar: PluginToolbarItem[];
}

const KINDS = new Set<string>(['image', 'video', 'audio', 'text']);
// a bar wider than this is no longer a bar
const TOOLBAR_LIMIT = 12;
const LABEL_LIMIT = 40;

const isObject = (value: unknown): value is Record<string, unknown> => !!value && typeof value === 'object' && !Array.isArray(value);
const shortText = (value: unknown): string => (typeof value === 'string' ? value.slice(0, LABEL_LIMIT) : '');

/** The resource a node offers downstream, when it names a known kind and its text. */
export function readResource(value: unknown): DerivedData['resource'] {
  if (!isObject(value) || typeof value.kind !== 'string' || !KINDS.has(value.kind)) return null;
  return typeof value.text === 'string' ? { kind: value.kind as PluginResourceKind, text: value.text } : null;
}

/** The host frame's answer for one node, reduced to what the app draws itself. */
export function readDerived(message: Extract<HostMessage, { type: 'derived' }>): DerivedData {
  const items = (message.toolbar ?? []).filter((item) => item.id !== '' && item.id !== INTERACTION_TOGGLE).slice(0, TOOLBAR_LIMIT);
  return {
    resource: readResource(message.resource),
    keepAspectRatio: message.keepAspectRatio === true,
    forceInteractive: message.forceInteractive === true,
    toolbar: items.map((item) => {
      const label = shortText(item.label) || shortText(item.title) || item.id.slice(0, LABEL_LIMIT);
      return { id: item.id, label, title: shortText(item.title) || label, icon: iconOf(item.icon), active: item.active === true };
    }),
  };
}

/** The item the app adds for types with an interaction toggle; a plug-in cannot claim its id. */
export const INTERACTION_TOGGLE = 'node-interaction-toggle';

/** The toggle's label and title in each mode: the label names the mode the node is in. */
export function interactionToggleItem(interactive: boolean): { id: string; label: string; title: string } {
  return interactive
    ? { id: INTERACTION_TOGGLE, label: '交互', title: '当前:交互中。点击切回「移动」——拖动可移动节点' }
    : { id: INTERACTION_TOGGLE, label: '移动', title: '当前:可移动。点击切到「交互」——可操作节点内容(如转动全景)' };
}

/** Whether a plug-in body takes pointer input: forced by the plug-in, or switched on in the node. */
export const bodyInteractive = (metadata: Record<string, unknown>, derived: DerivedData | undefined): boolean =>
  derived?.forceInteractive === true || metadata.interactive === true;

const cache = new Map<string, DerivedData>();
const derivedChanged = changeSignal();

export const derivedOf = (nodeId: string): DerivedData | undefined => cache.get(nodeId);
export const subscribeDerived = derivedChanged.subscribe;

export function setDerived(nodeId: string, data: DerivedData): void {
  cache.set(nodeId, data);
  derivedChanged.notify();
}

export function dropDerived(nodeIds: Iterable<string>): void {
  let dropped = false;
  for (const id of nodeIds) dropped = cache.delete(id) || dropped;
  if (dropped) derivedChanged.notify();
}
