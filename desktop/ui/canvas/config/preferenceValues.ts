import type { Channel } from '../ai/types';
import { speechSpeed } from '../generation/speechValues';

/** The image count as written on leaving its field: whole, 3 when empty or zero, 1–15. */
export function imageCountOnBlur(value: unknown): string {
  const count = Math.floor(Math.abs(Number(value)));
  if (!count) return '3';
  return String(Math.min(15, Math.max(1, count)));
}

export const speedOnBlur = (value: unknown): string => String(speechSpeed(value));

/** "Saved" is only said when some channel can actually be called. */
export const hasUsableChannel = (channels: Channel[]): boolean =>
  channels.some((channel) => channel.baseUrl.trim() && channel.apiKey.trim() && channel.models.length > 0);

export const doneMessage = (promptContinue: boolean): string =>
  promptContinue ? '配置已保存，请继续刚才的请求' : '配置已保存';
