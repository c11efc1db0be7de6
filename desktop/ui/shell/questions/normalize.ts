import {
  CONFIRMATION_HEADER,
  DEFAULT_RECOMMENDED_REASON,
  type NormalizedQuestion,
  type QuestionLink,
  type QuestionOption,
  isNonBlank,
  isRecord,
  isText,
} from './question';

/** A question as any source hands it over, before normalising. */
export interface RawQuestion {
  question?: unknown;
  header?: unknown;
  options?: unknown;
  multi_select?: unknown;
  allow_other?: unknown;
  recommended_option?: unknown;
  recommended_reason?: unknown;
  link?: unknown;
}

const ACCOUNT_PICKER = /^请选择要用来操作的「[^」]+」账号$/;

/** Douyin-account pickers list every usable account: free text makes no sense there. */
function isAccountPicker(question: string, header: string | undefined): boolean {
  const joined = `${header ?? ''} ${question}`;
  return (
    (joined.includes('触发抖音功能前') && joined.includes('可用抖音账号')) ||
    (joined.includes('抖音账号') && joined.includes('应用')) ||
    ACCOUNT_PICKER.test(question.trim())
  );
}

function normalizeLink(raw: unknown): QuestionLink | undefined {
  if (!isRecord(raw) || !isText(raw.url) || !isNonBlank(raw.label)) return undefined;
  let url: URL;
  try {
    url = new URL(raw.url);
  } catch {
    return undefined;
  }
  if (url.protocol !== 'http:' && url.protocol !== 'https:') return undefined;
  const link: QuestionLink = { label: raw.label.trim(), url: url.toString() };
  const accountId = isText(raw.account_id) ? raw.account_id.trim() : '';
  const appId = isText(raw.app_id) ? raw.app_id.trim() : '';
  if (accountId && appId) {
    link.account_id = accountId;
    link.app_id = appId;
  }
  if (raw.direct === true) link.direct = true;
  return link;
}

function keptOptions(raw: unknown): QuestionOption[] {
  if (!Array.isArray(raw)) return [];
  return raw.filter((option): option is QuestionOption => isRecord(option) && isNonBlank(option.label));
}

export function normalizeQuestion(raw: RawQuestion): NormalizedQuestion {
  const options = keptOptions(raw.options);
  const question = isText(raw.question) ? raw.question.trim() : '';
  const header = isText(raw.header) && raw.header.trim() ? raw.header.trim() : undefined;
  const result: NormalizedQuestion = { question };
  if (header) result.header = header;
  if (options.length) result.options = options;
  if (typeof raw.multi_select === 'boolean') result.multi_select = raw.multi_select;

  const given = isText(raw.recommended_option) ? raw.recommended_option.trim() : '';
  if (given && options.some((option) => option.label === given)) result.recommended_option = given;
  else if (header !== CONFIRMATION_HEADER && options.length) result.recommended_option = options[0].label;

  if (options.length) result.allow_other = !(raw.allow_other === false || isAccountPicker(question, header));
  else if (typeof raw.allow_other === 'boolean') result.allow_other = raw.allow_other;

  const reason = isText(raw.recommended_reason) ? raw.recommended_reason.trim() : '';
  if (reason) result.recommended_reason = reason;
  else if (options.length && result.recommended_option) result.recommended_reason = DEFAULT_RECOMMENDED_REASON;

  const link = normalizeLink(raw.link);
  if (link) result.link = link;
  return result;
}
