import { bodyText } from '../errors';

/**
 * A provider answer with its envelope removed: `{code: 0, data}` gives `data`, any other code fails,
 * an answer without `code` is used as it is.
 */
export function unwrapAnswer(answer: unknown, missingText: string): Record<string, unknown> {
  if (answer === null || answer === undefined || answer === '') throw new Error(missingText);
  if (typeof answer !== 'object') return answer as Record<string, unknown>;
  const record = answer as Record<string, unknown>;
  if (!('code' in record)) return record;
  if (record.code !== 0 && record.code !== '0') {
    throw new Error(bodyText(JSON.stringify(record)) ?? '请求失败');
  }
  const data = record.data;
  if (!data || typeof data !== 'object') throw new Error(missingText);
  return data as Record<string, unknown>;
}

const isVideoUrl = (value: unknown): value is string =>
  typeof value === 'string' && (/^https?:\/\//i.test(value) || /\.mp4$/i.test(value.split(/[?#]/)[0]));

export function videoUrlOf(answer: Record<string, unknown>): string | undefined {
  const content = (answer.content && typeof answer.content === 'object' ? answer.content : {}) as Record<string, unknown>;
  return [answer.video_url, answer.result_url, answer.url, content.video_url, content.url].find(isVideoUrl);
}
