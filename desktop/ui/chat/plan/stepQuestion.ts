// The question a waiting plan step shows: the live one, else the step's own; JSON read as a device
// question and its first question taken, plain text as it is.
import { readInterrupt, type NormalizedQuestion } from '../../shell/questions';

function parsed(value: unknown): unknown {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch {
    return value;
  }
}

export function stepQuestion(live: unknown, own: string): NormalizedQuestion | undefined {
  for (const source of [live, own]) {
    const value = parsed(source);
    if (typeof value === 'string') {
      if (value.trim()) return { question: value.trim() };
      continue;
    }
    if (value && typeof value === 'object') {
      const read = readInterrupt(value);
      if (read.questions.length) return read.questions[0];
    }
  }
  return undefined;
}
