// Texts and places of the nodes that reverse prompt and "接下一镜" create.
import { mentionToken } from '../editor/generation/promptAssembly';

export const RESULT_GAP = 96;

/** Where a tool's result node goes: right of the source, top-aligned. */
export const resultPosition = (source: { x: number; y: number; width: number }): { x: number; y: number } => ({
  x: source.x + source.width + RESULT_GAP,
  y: source.y,
});

export const REVERSE_PROMPT_INSTRUCTION = [
  '请根据参考图片反推一段适合用于 AI 生图的提示词。',
  '',
  '要求：',
  '1. 只输出提示词正文，不要解释。',
  '2. 覆盖主体、构图、风格、光线、色彩、材质、镜头和氛围。',
  '3. 尽量写成可直接用于生图模型的完整提示词。',
].join('\n');

export const reversePromptConfigPrompt = (imageNodeId: string, textNodeId: string): string =>
  `参考图片：${mentionToken(imageNodeId)}\n任务说明：${mentionToken(textNodeId)}`;

export const nextShotPrompt = (frameNodeId: string): string =>
  `${mentionToken(frameNodeId)} 是上一镜的结尾画面,本镜从此帧继续。\n本镜内容:`;

/** A box centred vertically on the source, its left edge 96 right of the source. */
export const besideCentred = (
  source: { x: number; y: number; width: number; height: number },
  size: { width: number; height: number },
): { x: number; y: number } => ({ x: source.x + source.width + RESULT_GAP, y: source.y + source.height / 2 - size.height / 2 });
