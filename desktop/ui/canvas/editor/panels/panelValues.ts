import type { CanvasNode, CanvasRecord } from '../../documents/types';
import type { MentionEntry } from '../composer/tokens';
import { inputLabels, mentionInputs, resourceKind } from '../generation/inputs';
import type { GenerationMode, NodeGeneration } from '../generation/params';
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

/** The generation with one value overridden; an empty value goes back to the inherited one. */
export function withOverride(generation: NodeGeneration, field: string, value: string): NodeGeneration {
  const { [field]: _, ...rest } = generation.paramsOverride ?? {};
  return { ...generation, paramsOverride: value === '' ? rest : { ...rest, [field]: value } };
}

export const overrideCount = (generation: NodeGeneration): number => Object.keys(generation.paramsOverride ?? {}).length;

/** A config node starts with a prompt; without one, speech needs a text input and the other modes any input. */
export function canStartConfig(mode: GenerationMode, prompt: string, inputs: readonly CanvasNode[]): boolean {
  if (prompt.trim()) return true;
  return mode === 'audio' ? inputs.some((n) => resourceKind(n) === 'text') : inputs.length > 0;
}
