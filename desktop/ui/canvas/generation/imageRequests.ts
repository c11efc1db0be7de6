import type { RequestConfig } from '../ai/models';
import { channelUrl, geminiMethodUrl } from './channelUrl';
import { geminiAspectRatio, geminiImageSize } from './geminiImageConfig';
import { normalizeImageSize, type PixelLimits } from './imageSize';
import { imageBackground, imageCount, imageQuality } from './imageValues';

export interface ProviderRequest {
  url: string;
  init: { method: 'GET' | 'POST'; headers: Record<string, string>; body?: string | FormData | Blob };
}

export interface ReferenceImage {
  name?: string;
  type?: string;
  dataUrl: string;
}

const jsonRequest = (url: string, key: string, body: unknown): ProviderRequest => ({
  url,
  init: { method: 'POST', headers: { Authorization: `Bearer ${key}`, 'Content-Type': 'application/json' }, body: JSON.stringify(body) },
});

/** The shared image fields; sizes are checked here, before anything is sent. */
function imageFields(config: RequestConfig, limits: PixelLimits) {
  const quality = imageQuality(config.quality);
  const size = normalizeImageSize(config.size, quality, limits);
  const background = imageBackground(config.background);
  return {
    n: imageCount(config.count),
    ...(quality ? { quality } : {}),
    ...(size ? { size } : {}),
    ...(background ? { background } : {}),
  };
}

/** OpenAI- or Ark-format generation; Ark edits add the references as data URLs. */
export function imageGenerationRequest(config: RequestConfig, prompt: string, limits: PixelLimits = {}, references: string[] = []): ProviderRequest {
  return jsonRequest(channelUrl(config.baseUrl, '/images/generations'), config.apiKey, {
    model: config.model,
    prompt,
    ...imageFields(config, limits),
    response_format: 'b64_json',
    output_format: 'png',
    ...(references.length ? { image: references } : {}),
  });
}

function dataUrlType(dataUrl: string): string | undefined {
  const match = /^data:([^;,]+)/.exec(dataUrl);
  return match?.[1];
}

function dataUrlBytes(dataUrl: string): Uint8Array<ArrayBuffer> {
  const text = atob(dataUrl.slice(dataUrl.indexOf(',') + 1));
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i += 1) bytes[i] = text.charCodeAt(i);
  return bytes;
}

/** A reference picture as a multipart file: its name, else the fallback; its type from the data URL. */
export const referenceFile = (reference: ReferenceImage, fallbackName: string): File =>
  new File([dataUrlBytes(reference.dataUrl)], reference.name || fallbackName, {
    type: dataUrlType(reference.dataUrl) ?? reference.type ?? 'image/png',
  });

/** OpenAI-format edit: a multipart form, one `image` file per reference and an optional `mask`. */
export function openAiEditRequest(config: RequestConfig, prompt: string, references: ReferenceImage[], mask?: ReferenceImage, limits: PixelLimits = {}): ProviderRequest {
  const fields = imageFields(config, limits);
  const form = new FormData();
  form.append('model', config.model);
  form.append('prompt', prompt);
  form.append('n', String(fields.n));
  form.append('response_format', 'b64_json');
  form.append('output_format', 'png');
  if (fields.quality) form.append('quality', fields.quality);
  if (fields.size) form.append('size', fields.size);
  if (fields.background) form.append('background', fields.background);
  for (const reference of references) form.append('image', referenceFile(reference, 'reference.png'));
  if (mask) form.append('mask', referenceFile(mask, 'mask.png'));
  // no explicit content type: the browser writes the multipart boundary
  return { url: channelUrl(config.baseUrl, '/images/edits'), init: { method: 'POST', headers: { Authorization: `Bearer ${config.apiKey}` }, body: form } };
}

/** A reference as a Gemini part: a data URL inline, any other address as file data. */
export function geminiPart(reference: string) {
  const match = /^data:([^;,]+);base64,(.*)$/s.exec(reference);
  if (match) return { inlineData: { mimeType: match[1], data: match[2] } };
  return { fileData: { fileUri: reference, mimeType: 'image/png' } };
}

/** One Gemini image request; the caller sends `count` of them in parallel. */
export function geminiImageRequest(config: RequestConfig, prompt: string, references: string[] = []): ProviderRequest {
  const quality = imageQuality(config.quality);
  const aspectRatio = geminiAspectRatio(config.size);
  const imageSize = geminiImageSize(config.model, quality, config.size);
  const image = { ...(aspectRatio ? { aspectRatio } : {}), ...(imageSize ? { imageSize } : {}) };
  const system = config.systemPrompt?.trim();
  return {
    url: geminiMethodUrl(config.baseUrl, config.model, 'generateContent'),
    init: {
      method: 'POST',
      headers: { 'x-goog-api-key': config.apiKey, 'Content-Type': 'application/json' },
      body: JSON.stringify({
        contents: [{ role: 'user', parts: [{ text: prompt }, ...references.map(geminiPart)] }],
        ...(system ? { systemInstruction: { parts: [{ text: system }] } } : {}),
        generationConfig: {
          responseModalities: ['TEXT', 'IMAGE'],
          ...(Object.keys(image).length ? { responseFormat: { image } } : {}),
        },
      }),
    },
  };
}
