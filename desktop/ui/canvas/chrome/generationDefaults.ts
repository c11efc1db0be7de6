// A canvas's own generation defaults: per mode, the built-in set with the user's changes.
import { BUILTIN_DEFAULTS, type GenerationMode } from '../editor/generation/params';

export type GenerationDefaults = Record<string, Record<string, unknown>>;

export const defaultsFor = (stored: GenerationDefaults | undefined, mode: GenerationMode): Record<string, string> => {
  const own = stored?.[mode] ?? {};
  const values: Record<string, string> = { ...BUILTIN_DEFAULTS[mode] };
  for (const [key, value] of Object.entries(own)) if (value !== undefined && value !== null) values[key] = String(value);
  return values;
};

/** The stored defaults after one field of one mode changed. */
export function withDefault(stored: GenerationDefaults | undefined, mode: GenerationMode, field: string, value: string): GenerationDefaults {
  return { ...stored, [mode]: { ...defaultsFor(stored, mode), [field]: value, mode } };
}
