import { generatedImage, pngDataUrl, type GeneratedImage } from '../imageAnswer';

const record = (value: unknown): Record<string, unknown> | null =>
  value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');
const firstText = (item: Record<string, unknown>, fields: string[]): string =>
  fields.map((field) => text(item[field])).find(Boolean) ?? '';

function imageOf(item: unknown): string {
  if (typeof item === 'string') return item.trim();
  const fields = record(item);
  if (!fields) return '';
  const b64 = text(fields.b64_json);
  return text(fields.dataUrl) || text(fields.url) || (b64 ? pngDataUrl(b64) : '');
}

/** A script's image answer: a text or a list of texts and `{dataUrl|url|b64_json}` records. */
export function scriptImages(value: unknown): GeneratedImage[] {
  const items = Array.isArray(value) ? value : [value];
  const images = items.map(imageOf).filter(Boolean).map(generatedImage);
  if (!images.length) throw new Error('模型调用脚本没有返回图片');
  return images;
}

export type ScriptVideo = { blob: Blob } | { url: string };

const isBytes = (value: unknown): value is Blob | ArrayBuffer | ArrayBufferView =>
  value instanceof Blob || value instanceof ArrayBuffer || ArrayBuffer.isView(value);
const toBlob = (value: Blob | ArrayBuffer | ArrayBufferView, type = ''): Blob =>
  value instanceof Blob ? value : new Blob([value as BlobPart], type ? { type } : {});

/** A script's video answer: bytes, a URL text, or a record with `blob` or a URL field. */
export function scriptVideo(value: unknown): ScriptVideo {
  if (isBytes(value)) return { blob: toBlob(value, 'video/mp4') };
  if (text(value)) return { url: text(value) };
  const fields = record(value);
  if (fields && isBytes(fields.blob)) return { blob: toBlob(fields.blob, 'video/mp4') };
  const url = fields ? firstText(fields, ['url', 'video_url', 'result_url']) : '';
  if (url) return { url };
  throw new Error('模型调用脚本没有返回视频');
}

/** A script's text answer, trimmed. */
export const scriptText = (value: unknown): string => (typeof value === 'string' ? value : value == null ? '' : String(value)).trim();

export type ScriptAudioSource = { blob: Blob } | { fetch: string } | { base64: string };

/**
 * A script's audio answer: bytes are used; a text or a record's `b64_json`, `data` or `url` is
 * fetched when it is a data or http(s) URL, else read as base64 audio.
 */
export function scriptAudioSource(value: unknown): ScriptAudioSource {
  if (isBytes(value)) return { blob: toBlob(value) };
  const fields = record(value);
  const source = text(value) || (fields ? firstText(fields, ['b64_json', 'data', 'url']) : '');
  if (!source) throw new Error('模型调用脚本没有返回音频');
  return /^(data:|https?:\/\/)/i.test(source) ? { fetch: source } : { base64: source };
}
