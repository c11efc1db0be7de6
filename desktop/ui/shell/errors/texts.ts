export const DEFAULT_FALLBACK_TEXT = '请求失败，请稍后重试。';
export const BALANCE_TEXT = '账户余额不足，请充值后继续使用。';
export const SPECIALIST_TEXT = '要使用“抖音专员”，请先安装“抖音助手”并配置抖音账号。';

const BALANCE_PATTERN = /额度不足|余额不足|积分不足|预扣费额度失败|insufficient[_ ](user[_ ])?quota/i;

/** True when the text reports missing balance or quota. */
export function isBalanceError(text: string | null | undefined): boolean {
  return !!text && BALANCE_PATTERN.test(text);
}

/** True when a dialog title announces a failure. */
export function isErrorTitle(title: string | null | undefined): boolean {
  return !!title && /失败|错误|异常|报错/.test(title);
}

/** Splits text into paragraphs at runs of two or more line breaks. */
export function paragraphs(text: string): string[] {
  return text.split(/(?:\r?\n){2,}/);
}

export const NODE_PATH_PARAGRAPH = /^\s*node path\s*[:：]/i;
