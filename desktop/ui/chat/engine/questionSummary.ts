// The text a question stands for when a reply has no text of its own.
import type { Interrupt } from './types';

export function questionSummary(interrupt: Interrupt): string {
  const questions = (interrupt.questions ?? []).filter((q) => typeof q?.question === 'string' && q.question);
  if (!questions.length) return interrupt.question ?? '';
  const many = questions.length > 1;
  return questions.map((q, i) => `${many ? `${i + 1}. ` : ''}${q.header ? `${q.header}: ` : ''}${q.question}`).join('\n');
}
