import { notices } from '../../../shell/state';
import { readAiConfig, useAiConfigStore } from '../../ai/configStore';
import { isAiConfigReady } from '../../ai/models';
import { EMPTY_REPLY_TEXT, generateChatText } from '../../generation/chat/chatText';
import { isAbort } from '../../generation/errors';

/** The system instruction of "一键优化". */
export const OPTIMISER_INSTRUCTION = [
  '你是提示词优化助手。',
  '请把用户给出的提示词润色成更清晰、更具体、更有条理的提示词。',
  '保持用户的原意和语言，原样保留每一个 @[node:...] 标记，不得改动或删除。',
  '补充有用的画面、风格、镜头和氛围细节，不要编造与原意无关的内容。',
  '只回答优化后的提示词本身，不要任何解释。',
].join('\n');

export const OPTIMISER_TEXTS = {
  empty: '先输入要优化的提示词',
  noModel: '还没有可用的文本模型，请先在「生成默认」里选择',
  noAnswer: '没有返回优化结果，请稍后重试',
  failed: '优化失败，请稍后重试',
};

/**
 * "一键优化": streams a polished prompt to `onText` (the whole text so far) and gives it, or null
 * when nothing changed. Warnings and failures are shown here; a cancellation says nothing.
 */
export async function optimisePrompt(text: string, onText: (text: string) => void, signal: AbortSignal): Promise<string | null> {
  const prompt = text.trim();
  if (!prompt) {
    notices.info(OPTIMISER_TEXTS.empty);
    return null;
  }
  const ai = readAiConfig();
  if (!isAiConfigReady(ai, ai.textModel)) {
    notices.info(OPTIMISER_TEXTS.noModel);
    useAiConfigStore.getState().openConfigDialog();
    return null;
  }
  try {
    const messages = [
      { role: 'system' as const, content: OPTIMISER_INSTRUCTION },
      { role: 'user' as const, content: prompt },
    ];
    const answer = await generateChatText(ai, ai.textModel, messages, (t) => t !== EMPTY_REPLY_TEXT && onText(t), signal);
    if (signal.aborted) return null;
    if (answer === EMPTY_REPLY_TEXT) {
      onText(text);
      notices.info(OPTIMISER_TEXTS.noAnswer);
      return null;
    }
    onText(answer);
    return answer;
  } catch (error) {
    if (signal.aborted || isAbort(error)) return null;
    onText(text);
    notices.error(error instanceof Error && error.message ? error.message : OPTIMISER_TEXTS.failed);
    return null;
  }
}
