export const suggestionPlaceholder = (suggestion: string) => `${suggestion}（按 ↑ 填入）`;
export const ACTION_SENT = '已发送';
export const END_REPLY = '先这样吧';
export const REPLY_ENDED = '好的，先到这里，有需要随时说。';
export const SUGGESTION_DELAY_MS = 3000;
