import type { AiConfig } from '../ai/types';
import { generateChatText } from '../generation/chat/chatText';
import { providerErrorText } from '../generation/errors';
import { extractionMessage, subtitleFromAnswer } from './subtitleExtract';

export type Extraction = { ok: true; subtitle: string } | { ok: false; message: string };

/** "提取": asks the text model for the spoken lines; an answer of "none" gives an empty subtitle. */
export async function extractSubtitle(config: AiConfig, dialogue: string): Promise<Extraction> {
  if (!dialogue.trim()) return { ok: false, message: '台词/画面动作是空的,没有可提取的内容' };
  try {
    const answer = await generateChatText(config, config.textModel, [{ role: 'user', content: extractionMessage(dialogue) }], () => undefined);
    return { ok: true, subtitle: subtitleFromAnswer(answer) ?? '' };
  } catch (error) {
    return { ok: false, message: providerErrorText(error, '字幕提取失败') };
  }
}
