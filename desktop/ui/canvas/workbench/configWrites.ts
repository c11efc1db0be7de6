import { useAiConfigStore } from '../ai/configStore';
import type { AiConfig } from '../ai/types';

/** A reopened record's settings back into the global configuration; empty values leave the setting as it is. */
export function writeConfig(values: Partial<Record<keyof AiConfig, string>>): void {
  const config = useAiConfigStore.getState();
  for (const [field, value] of Object.entries(values)) if (value) config.updateConfig(field as 'size', value);
}
