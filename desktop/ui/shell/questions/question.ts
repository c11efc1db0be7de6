export interface QuestionOption {
  label: string;
  value?: string;
  description?: string;
}

export interface QuestionLink {
  label: string;
  url: string;
  account_id?: string;
  app_id?: string;
  direct?: true;
}

export interface NormalizedQuestion {
  question: string;
  header?: string;
  options?: QuestionOption[];
  multi_select?: boolean;
  allow_other?: boolean;
  recommended_option?: string;
  recommended_reason?: string;
  link?: QuestionLink;
}

export const INVALID_INTERRUPT_TEXT = '提问内容异常，暂时无法继续作答，请重新发起提问。';
export const DEFAULT_RECOMMENDED_REASON =
  '建议先从这个选项开始：它是当前信息最完整、最容易继续推进的一项；如果不符合你的实际情况，可直接填写其他。';
export const CONFIRMATION_HEADER = '执行确认';
export const RECOMMENDED_MARK = '（推荐）';

export const PREREQUISITE_RETRY_VALUE = 'businessplan:prerequisite:retry';
export const VOICEOVER_REQUIRED_VALUE = 'businessplan:voiceover:required';
export const VOICEOVER_NONE_VALUE = 'businessplan:voiceover:none';
export const BIND_ACCOUNT_GUIDE_VALUE = 'meeting:bind_account_guide';

export const isText = (value: unknown): value is string => typeof value === 'string';
export const isNonBlank = (value: unknown): value is string => isText(value) && value.trim() !== '';
export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
