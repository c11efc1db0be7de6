export interface GeneratedImage {
  id: string;
  dataUrl: string;
}

const KNOWN_FIELDS = new Set(['code', 'msg', 'error']);

export const pngDataUrl = (base64: string): string => `data:image/png;base64,${base64}`;
export const generatedImage = (dataUrl: string): GeneratedImage => ({ id: crypto.randomUUID(), dataUrl });

function itemImage(item: unknown): string | undefined {
  if (!item || typeof item !== 'object') return undefined;
  const { b64_json: base64, url } = item as { b64_json?: unknown; url?: unknown };
  if (typeof base64 === 'string' && base64) return pngDataUrl(base64);
  return typeof url === 'string' && url ? url : undefined;
}

/** Images from an OpenAI-, Ark- or platform-style answer, or the failure it stands for. */
export function readImageAnswer(answer: unknown): GeneratedImage[] {
  const record = (answer && typeof answer === 'object' ? answer : {}) as Record<string, unknown>;
  if (typeof record.code === 'number' && record.code !== 0) {
    throw new Error(typeof record.msg === 'string' && record.msg ? record.msg : '请求失败');
  }
  const items = [record.data, record.images, record.results].find(Array.isArray) ?? [];
  const images = items.map(itemImage).filter((url): url is string => !!url).map(generatedImage);
  if (images.length) return images;
  const fields = Object.keys(record).filter((field) => !KNOWN_FIELDS.has(field));
  if (fields.length) throw new Error(`接口返回了未知格式的数据（字段：${fields.join('、')}），请检查模型或接口兼容性`);
  throw new Error('接口没有返回图片，请检查提示词是否触发安全审核或模型是否支持该操作');
}
