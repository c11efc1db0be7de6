import type { CanvasRecord } from '../../documents/types';
import type { MentionEntry } from '../composer/tokens';
import { inputLabels, mentionInputs, resourceKind } from '../generation/inputs';
import { inputText } from '../generation/promptAssembly';

/** The configuration field of each mode's default model. */
export const MODEL_FIELDS = { image: 'imageModel', video: 'videoModel', text: 'textModel', audio: 'audioModel' } as const;

/** A node's @ list: its inputs with their labels, titles, texts and picture previews. */
export function mentionEntries(record: CanvasRecord, nodeId: string): MentionEntry[] {
  const inputs = mentionInputs(record, nodeId);
  const labels = inputLabels(inputs);
  return inputs.map((n) => ({
    nodeId: n.id,
    label: labels.get(n.id) ?? '',
    title: n.title || labels.get(n.id) || '',
    text: inputText(n),
    previewUrl: resourceKind(n) === 'image' ? String(n.metadata.content ?? '') : undefined,
  }));
}

export interface NodeGeneration {
  prompt?: string;
  paramsOverride?: Record<string, unknown>;
}

/** A media or text node's own generation settings (its prompt and the values it overrides). */
export const generationOf = (metadata: Record<string, unknown>): NodeGeneration =>
  metadata.generation && typeof metadata.generation === 'object' ? (metadata.generation as NodeGeneration) : {};

/** The generation with one value overridden; an empty value goes back to the inherited one. */
export function withOverride(generation: NodeGeneration, field: string, value: string): NodeGeneration {
  const { [field]: _, ...rest } = generation.paramsOverride ?? {};
  return { ...generation, paramsOverride: value === '' ? rest : { ...rest, [field]: value } };
}

export const overrideCount = (generation: NodeGeneration): number => Object.keys(generation.paramsOverride ?? {}).length;
