// The official registry's address: a build setting, so test builds can point it at a local fake.
const REGISTRY_SETTING = 'VITE_QM_CANVAS_PLUGIN_REGISTRY';
const DEFAULT_REGISTRY = 'https://plugins.quillmar.invalid/registry';

export function pluginRegistryBase(): string {
  const value: unknown = (import.meta.env as Record<string, unknown>)[REGISTRY_SETTING];
  return typeof value === 'string' && value.trim() ? value.trim() : DEFAULT_REGISTRY;
}
