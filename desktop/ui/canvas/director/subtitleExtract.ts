/** The one user message asking the text model for the spoken lines of a shot. */
export const extractionMessage = (dialogue: string): string =>
  [
    '从下面这段分镜描述里,提取角色实际说出口的台词原文,作为视频屏幕字幕:',
    '- 只输出台词文本本身,不带角色名、引号、冒号、镜头/表演说明',
    '- 多句台词用空格连成一行',
    '- 如果没有任何说出口的台词(如写着「台词:无」或只有画面描述),只输出两个字:无',
    '',
    dialogue,
  ].join('\n');

const NOISE = /[\s。,，.、!！?？:：「」『』"'“”‘’()（）[\]【】《》<>]/gu;
const NONE_WORDS = new Set(['无', '没有台词', '无台词', '没有', 'none', 'n/a']);

/** The subtitle in a model answer, or null when the answer says there is none. */
export function subtitleFromAnswer(answer: string): string | null {
  const trimmed = answer.trim();
  const bare = trimmed.replace(NOISE, '');
  if (bare === '' || /^无+$/u.test(bare)) return null;
  if (NONE_WORDS.has(trimmed.toLowerCase()) || NONE_WORDS.has(bare.toLowerCase())) return null;
  return trimmed;
}
