import { generatedImage, type GeneratedImage } from './imageAnswer';

interface GeminiPart {
  inlineData?: { mimeType?: string; data?: string };
  inline_data?: { mime_type?: string; mimeType?: string; data?: string };
  fileData?: { fileUri?: string };
  file_data?: { file_uri?: string };
}

/** The images of one Gemini answer, or the failure it stands for. */
export function readGeminiImages(answer: unknown): GeneratedImage[] {
  const record = (answer ?? {}) as {
    error?: { message?: string };
    promptFeedback?: { blockReason?: string };
    candidates?: Array<{ content?: { parts?: GeminiPart[] } }>;
  };
  if (record.error?.message) throw new Error(record.error.message);
  if (record.promptFeedback?.blockReason) throw new Error(`Gemini 拒绝了本次请求：${record.promptFeedback.blockReason}`);
  const images: GeneratedImage[] = [];
  for (const candidate of record.candidates ?? []) {
    for (const part of candidate.content?.parts ?? []) {
      const inline = part.inlineData ?? part.inline_data;
      if (inline?.data) {
        const type = (inline as { mimeType?: string }).mimeType ?? (inline as { mime_type?: string }).mime_type ?? 'image/png';
        images.push(generatedImage(`data:${type};base64,${inline.data}`));
        continue;
      }
      const uri = part.fileData?.fileUri ?? part.file_data?.file_uri;
      if (uri) images.push(generatedImage(uri));
    }
  }
  if (!images.length) throw new Error('Gemini 接口没有返回图片');
  return images;
}
