// Change fingerprints: canonical JSON hashed twice with 32-bit FNV-1a over UTF-16 code units.
import type { CanvasNode } from '../documents/types';
import { normaliseCount } from '../editor/generation/params';
import { fnv1a32 } from '../../shared/fnv';

/** JSON with keys sorted at every level, arrays in order and missing values as null. */
export function canonicalJson(value: unknown): string {
  if (value === undefined || value === null || (typeof value === 'number' && !Number.isFinite(value))) return 'null';
  if (Array.isArray(value)) return `[${value.map(canonicalJson).join(',')}]`;
  if (typeof value === 'object') {
    const record = value as Record<string, unknown>;
    return `{${Object.keys(record)
      .sort()
      .map((key) => `${JSON.stringify(key)}:${canonicalJson(record[key])}`)
      .join(',')}}`;
  }
  return JSON.stringify(value);
}

export const hashText = (text: string): string => `${fnv1a32(text).toString(16)}-${fnv1a32(`${text.length}:${text}`).toString(16)}`;

export const fingerprint = (prompt: string, params: unknown, upstream: readonly string[]): string =>
  hashText(canonicalJson({ p: prompt, a: params, u: upstream }));

const text = (value: unknown): string => (typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value));

/** An input's identity: its storage key, else its content. */
export const upstreamKey = (input: CanvasNode): string => text(input.metadata.storageKey) || text(input.metadata.content);

/** A config node's own prompt and settings; count is normalised so 1 and "1" agree. */
export function configFingerprint(node: CanvasNode, inputs: readonly CanvasNode[]): string {
  const m = node.metadata;
  const params = {
    mode: text(m.generationMode) || 'image',
    model: text(m.model),
    seconds: text(m.seconds),
    size: text(m.size),
    vquality: text(m.vquality),
    count: normaliseCount(m.count ?? 1),
  };
  return fingerprint(text(m.composerContent) || text(m.prompt), params, inputs.map(upstreamKey));
}

/** An exec node: its generation prompt and its effective parameter set. */
export function execFingerprint(node: CanvasNode, effective: unknown, inputs: readonly CanvasNode[]): string {
  const generation = node.metadata.generation as { prompt?: unknown } | undefined;
  return fingerprint(text(generation?.prompt), effective, inputs.map(upstreamKey));
}
