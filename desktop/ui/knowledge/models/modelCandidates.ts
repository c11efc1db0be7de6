// Default models: the slots, the candidate models merged from the device's two lists, slot
// clearing and the candidate filter.
import type { GenModelLists } from '../../shell/api/operations/generation';

export type SlotKey = 'llm' | 'embedding' | 'vlm' | 'asr' | 'rerank' | 'tts';

export const SLOTS: { key: SlotKey; label: string; capability: string; required?: boolean }[] = [
  { key: 'llm', label: 'LLM', capability: 'LLM', required: true },
  { key: 'embedding', label: 'Embedding', capability: 'Embedding' },
  { key: 'vlm', label: 'VLM', capability: 'VLM' },
  { key: 'asr', label: 'ASR', capability: 'ASR' },
  { key: 'rerank', label: 'Rerank', capability: 'Rerank' },
  { key: 'tts', label: 'TTS', capability: 'TTS' },
];

export const CHIPS = ['All', 'LLM', 'Embedding', 'Rerank', 'TTS', 'ASR', 'VLM', 'OCR'] as const;

const CAPABILITY_NAMES: Record<string, string> = {
  vlm: 'VLM',
  embedding: 'Embedding',
  asr: 'ASR',
  rerank: 'Rerank',
  tts: 'TTS',
  ocr: 'OCR',
};

/** Generation lists and the raw capability their entries serve. */
const GEN_CAPABILITIES: [list: string, capability: string][] = [
  ['embedding', 'embedding'],
  ['audio', 'tts'],
];

export interface Candidate {
  id: string;
  provider: string;
  capabilities: string[];
}

export interface SlotValue {
  provider: string;
  model: string;
}

export type ModelSettings = Record<SlotKey, SlotValue> & Record<string, unknown>;

const idOf = (entry: unknown): string | undefined => {
  if (typeof entry === 'string') return entry || undefined;
  const id = (entry as { id?: unknown } | null)?.id;
  return typeof id === 'string' && id ? id : undefined;
};

function mergeInto(list: Candidate[], id: string, provider: string, capabilities: string[], addAlways: boolean) {
  const found = list.find((c) => c.id === id && c.provider === provider);
  if (found) {
    for (const cap of capabilities) if (!found.capabilities.includes(cap)) found.capabilities.push(cap);
  } else if (capabilities.length || addAlways) {
    list.push({ id, provider, capabilities: [...capabilities] });
  }
}

/** Chat models as LLM candidates, then the generation lists' entries with their named capabilities. */
export function mergeCandidates(chatModels: readonly unknown[], gen: GenModelLists['lists'] | undefined): Candidate[] {
  const list: Candidate[] = [];
  for (const entry of chatModels) {
    const id = idOf(entry);
    if (id) mergeInto(list, id, 'cloud', ['LLM'], true);
  }
  for (const [name, raw] of GEN_CAPABILITIES) {
    for (const entry of gen?.[name] ?? []) {
      const id = idOf(entry);
      const named = CAPABILITY_NAMES[raw];
      if (id) mergeInto(list, id, 'cloud', named ? [named] : [], false);
    }
  }
  return list;
}

const slotOf = (value: unknown): SlotValue => {
  const record = (value ?? {}) as { provider?: unknown; model?: unknown };
  return {
    provider: typeof record.provider === 'string' ? record.provider : '',
    model: typeof record.model === 'string' ? record.model : '',
  };
};

/** The device's record with every slot present (empty texts when unset); other keys kept. */
export function readModelSettings(reply: unknown): ModelSettings {
  const record = reply && typeof reply === 'object' && !Array.isArray(reply) ? (reply as Record<string, unknown>) : {};
  const out: Record<string, unknown> = { ...record };
  for (const slot of SLOTS) out[slot.key] = slotOf(record[slot.key]);
  return out as ModelSettings;
}

/** Slots whose model is not a candidate with the slot's capability become empty. */
export function clearInvalidSlots(settings: ModelSettings, candidates: readonly Candidate[]): ModelSettings {
  const out = { ...settings };
  for (const slot of SLOTS) {
    const { provider, model } = settings[slot.key];
    if (!model && !provider) continue;
    const offered = candidates.some((c) => c.id === model && c.provider === provider && c.capabilities.includes(slot.capability));
    if (!offered) out[slot.key] = { provider: '', model: '' };
  }
  return out;
}

export function filterCandidates(candidates: readonly Candidate[], search: string, chip: string): Candidate[] {
  const needle = search.trim().toLowerCase();
  return candidates.filter(
    (c) => (chip === 'All' || c.capabilities.includes(chip)) && (!needle || `${c.id} ${c.provider}`.toLowerCase().includes(needle)),
  );
}

export const chipCount = (candidates: readonly Candidate[], chip: string) =>
  chip === 'All' ? candidates.length : candidates.filter((c) => c.capabilities.includes(chip)).length;
