import { BALANCE_TEXT, NODE_PATH_PARAGRAPH, isBalanceError, paragraphs } from './texts';

export interface BalanceNoticeSplit {
  body: string;
  notice: boolean;
  details: string;
}

const isNotice = (part: string) => part.trimStart().startsWith('⚠️') && isBalanceError(part);

/** Separates "⚠️" balance notices (and node-path dumps) from a reply's own text. */
export function splitBalanceNotice(text: string): BalanceNoticeSplit {
  // a streamed reply comes here per frame: only a text with the sign is cut into paragraphs
  if (!text.includes('⚠️')) return { body: text, notice: false, details: '' };
  const parts = paragraphs(text);
  if (!parts.some(isNotice)) return { body: text, notice: false, details: '' };
  const body = parts.filter((part) => !isNotice(part) && !NODE_PATH_PARAGRAPH.test(part)).join('\n\n');
  const details = parts
    .filter((part) => isNotice(part) || NODE_PATH_PARAGRAPH.test(part))
    .map((part) => part.trimStart().replace(/^⚠️/, '').trim())
    .filter((part) => part !== '' && part !== BALANCE_TEXT)
    .join('\n');
  return { body, notice: true, details };
}
