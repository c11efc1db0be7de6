import { normalizeQuestion, type RawQuestion } from './normalize';
import { type NormalizedQuestion, type QuestionOption, isNonBlank, isRecord, isText } from './question';

const FENCED_BLOCK = /```(?:json|JSON)?[^\S\n]*\n?([\s\S]*?)```/g;

function parseObject(text: string): Record<string, unknown> | null {
  try {
    const value = JSON.parse(text);
    return isRecord(value) ? value : null;
  } catch {
    return null;
  }
}

function isAskUserCall(candidate: Record<string, unknown>): boolean {
  const fn = isRecord(candidate.function) ? candidate.function : {};
  return candidate.tool === 'ask_user' || candidate.name === 'ask_user' || fn.name === 'ask_user';
}

function argumentsOf(candidate: Record<string, unknown>): Record<string, unknown> {
  const fn = isRecord(candidate.function) ? candidate.function : {};
  const args = candidate.parameters ?? candidate.arguments ?? fn.arguments ?? candidate;
  if (isText(args)) return parseObject(args) ?? {};
  return isRecord(args) ? args : {};
}

const firstText = (...values: unknown[]): string | undefined => values.find(isText) as string | undefined;

function looseOption(entry: unknown): QuestionOption | null {
  if (isText(entry)) return { label: entry };
  if (!isRecord(entry)) return null;
  const label = entry.label ?? entry.title ?? entry.choice ?? entry.value;
  if (label === undefined || label === null) return null;
  const option: QuestionOption = { label: String(label) };
  if (entry.value !== undefined && entry.value !== null && entry.value !== '') option.value = String(entry.value);
  if (isText(entry.description)) option.description = entry.description;
  return option;
}

/** One question read loosely from the fields a model may use. */
function looseQuestion(source: Record<string, unknown>, defaultText = ''): RawQuestion {
  const rawOptions = Array.isArray(source.options) ? source.options : Array.isArray(source.choices) ? source.choices : [];
  return {
    question: firstText(source.question, source.title, source.label) ?? defaultText,
    header: firstText(source.header, source.key),
    options: rawOptions.map(looseOption).filter((option): option is QuestionOption => option !== null),
    recommended_option: source.recommended_option ?? source.recommendedOption,
    recommended_reason: source.recommended_reason ?? source.recommendedReason,
    multi_select: source.multi_select === true || source.multiSelect === true,
    allow_other: source.allow_other !== false,
  };
}

function questionsFromArguments(args: Record<string, unknown>): NormalizedQuestion[] {
  let raw: RawQuestion[] = [];
  const options = Array.isArray(args.options) ? args.options : [];
  if (Array.isArray(args.questions) && args.questions.length) {
    raw = args.questions.filter(isRecord).map((entry) => looseQuestion(entry));
  } else if (options.some((entry) => isRecord(entry) && ('title' in entry || 'choices' in entry || 'key' in entry))) {
    raw = options.filter(isRecord).map((entry) => looseQuestion(entry));
  } else if (options.length) {
    raw = [looseQuestion(args, '请选择')];
  } else if (isNonBlank(args.question)) {
    raw = [looseQuestion(args)];
  }
  return raw.filter((question) => isNonBlank(question.question)).map(normalizeQuestion);
}

export interface AskUserExtraction {
  questions: NormalizedQuestion[];
  /** The reply text with the tool block removed. */
  text: string;
}

/** `ask_user` calls written into a finished reply as fenced JSON; null when there is none. */
export function extractAskUser(reply: string): AskUserExtraction | null {
  if (!reply.includes('ask_user') && !reply.includes('"tool"')) return null;
  for (const match of reply.matchAll(FENCED_BLOCK)) {
    const candidate = parseObject(match[1].trim());
    if (!candidate || !isAskUserCall(candidate)) continue;
    const questions = questionsFromArguments(argumentsOf(candidate));
    if (!questions.length) continue;
    const rest = (reply.slice(0, match.index) + reply.slice(match.index! + match[0].length)).replace(/\n{3,}/g, '\n\n').trim();
    return { questions, text: rest };
  }
  return null;
}
