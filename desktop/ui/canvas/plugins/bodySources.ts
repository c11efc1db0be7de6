// Which node types a running plug-in draws itself, and with which text. Kept apart so that the
// editor's node bodies can ask without loading the plug-in machinery.
import { changeSignal } from '../../shared/changeSignal';

export interface PluginBody {
  pluginId: string;
  source: string;
}

const bodies = new Map<string, PluginBody>();
// every running plug-in's text, for its dialogs too
const texts = new Map<string, string>();
const bodiesChanged = changeSignal();

export function setPluginBodies(pluginId: string, types: readonly string[], source: string): void {
  for (const [type, body] of bodies) if (body.pluginId === pluginId) bodies.delete(type);
  for (const type of types) bodies.set(type, { pluginId, source });
  if (source) texts.set(pluginId, source);
  else texts.delete(pluginId);
  bodiesChanged.notify();
}

export const pluginBodyOf = (type: string): PluginBody | undefined => bodies.get(type);
export const pluginTextOf = (pluginId: string): string | undefined => texts.get(pluginId);
export const pluginBodiesVersion = bodiesChanged.version;
export const subscribePluginBodies = bodiesChanged.subscribe;
