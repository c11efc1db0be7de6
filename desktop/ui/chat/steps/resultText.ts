// Reading a tool step's result as text, and the answer an `ask_user` step received.
import { isRecord } from '../engine/types';

const CALENDAR_BLOCK = /<ics-data[\s\S]*<\/ics-data>\s*$/;

function parsed(result: unknown): unknown {
  if (typeof result !== 'string') return result;
  try {
    return JSON.parse(result);
  } catch {
    return result;
  }
}

/** The result as an object when it is one or JSON text of one. */
export function resultObject(result: unknown): Record<string, unknown> | null {
  const value = parsed(result);
  return isRecord(value) ? value : null;
}

/** The `text` field, else the text itself, else pretty JSON; without a trailing calendar block. */
export function resultText(result: unknown): string {
  if (result === undefined || result === null) return '';
  const record = resultObject(result);
  let text: string;
  if (record && typeof record.text === 'string') text = record.text;
  else if (typeof result === 'string') text = result;
  else text = JSON.stringify(result, null, 2);
  return text.replace(CALENDAR_BLOCK, '').trimEnd();
}

const firstLine = (text: string) => (text.split('\n').find((line) => line.trim()) ?? '').trim();

/** The result text's first line; a structured result without a `text` field reads as compact JSON, since its
 * pretty form would open with a lone bracket. */
export function resultFirstLine(result: unknown): string {
  const value = parsed(result);
  const structured = Array.isArray(value) || (isRecord(value) && typeof value.text !== 'string');
  return structured ? JSON.stringify(value) : firstLine(resultText(result));
}

/** The arguments on one line: text as is, objects as JSON. */
export function argsText(args: unknown): string {
  if (args === undefined || args === null) return '';
  if (typeof args === 'string') return args;
  try {
    return JSON.stringify(args);
  } catch {
    return String(args);
  }
}

export function argsDescription(args: unknown): string {
  const record = resultObject(args);
  return typeof record?.description === 'string' ? (record.description.split('\n')[0] ?? '').trim() : '';
}

function answerMarkedRecommended(answers: unknown): boolean {
  const list = Array.isArray(answers) ? answers : isRecord(answers) ? Object.values(answers) : [];
  return list.some((answer) => isRecord(answer) && answer.recommended === true);
}

const tail = (answers: unknown) => (answerMarkedRecommended(answers) ? '按推荐的来' : '助理按已知情况先做');

/** What the user answered to an `ask_user` step, from its result's last line. */
export function askUserAnswerText(result: unknown): string {
  if (typeof result !== 'string') return '';
  const lines = result.trimEnd().split('\n');
  const last = resultObject(lines.at(-1) ?? '');
  if (!last || !('outcome' in last) || !('answers' in last)) return result;
  if (last.outcome === 'skipped') return `你跳过了，${tail(last.answers)}`;
  if (last.outcome === 'timed_out') return `一直没回复，${tail(last.answers)}`;
  return lines.slice(0, -1).join('\n').trim();
}
