import { normalizeQuestion } from './normalize';
import { INVALID_INTERRUPT_TEXT, type NormalizedQuestion, isNonBlank, isRecord, isText } from './question';

export type InterruptQuestions = { questions: NormalizedQuestion[]; error?: undefined } | { questions: []; error: string };

const invalid = (): InterruptQuestions => ({ questions: [], error: INVALID_INTERRUPT_TEXT });
const optionalText = (value: unknown) => value === undefined || isText(value);

function isValidOption(option: unknown): boolean {
  return isRecord(option) && isNonBlank(option.label) && optionalText(option.value) && optionalText(option.description);
}

function isValidEntry(entry: unknown): boolean {
  return (
    isRecord(entry) &&
    isNonBlank(entry.question) &&
    optionalText(entry.header) &&
    optionalText(entry.recommended_option) &&
    optionalText(entry.recommended_reason) &&
    (entry.options === undefined || (Array.isArray(entry.options) && entry.options.every(isValidOption)))
  );
}

function parsesAsObject(text: string): boolean {
  try {
    return isRecord(JSON.parse(text));
  } catch {
    return false;
  }
}

/** The questions of a device interrupt record, strictly checked. */
export function readInterrupt(interrupt: unknown): InterruptQuestions {
  if (!isRecord(interrupt)) return invalid();
  if (interrupt.questions !== undefined) {
    const list = interrupt.questions;
    if (!Array.isArray(list) || list.length === 0 || !list.every(isValidEntry)) return invalid();
    return { questions: list.map((entry) => normalizeQuestion(entry as Record<string, unknown>)) };
  }
  const question = interrupt.question;
  if (isNonBlank(question) && !parsesAsObject(question)) return { questions: [{ question }] };
  return invalid();
}
