import { RECOMMENDED_MARK } from './question';

export interface AnswerPart {
  text: string;
  recommended?: boolean;
}

export interface AnsweredQuestion {
  question: string;
  parts: AnswerPart[];
}

const CONTINUATION = '\n  ';

/** The user's answers as "- question：part、part（推荐）" lines. */
export function writeAnswers(answers: AnsweredQuestion[]): string {
  return answers
    .map(({ question, parts }) => {
      const answer = parts.map((part) => (part.recommended ? `${part.text}${RECOMMENDED_MARK}` : part.text)).join('、');
      return `- ${question.replace(/\n/g, CONTINUATION)}：${answer}`;
    })
    .join('\n');
}

function separatorIndex(item: string, continued: boolean): number {
  if (continued) return item.lastIndexOf('：');
  const afterQuestionMark = /[?？](?:\s*[（(][^）)]*[）)])?\s*：/.exec(item);
  if (afterQuestionMark) return afterQuestionMark.index + afterQuestionMark[0].length - 1;
  return item.indexOf('：');
}

/** Reads the bullet form back; null when the text is not in that form. */
export function readAnswers(text: string): AnsweredQuestion[] | null {
  if (!text.startsWith('- ')) return null;
  const items = text.split(/\n(?=- )/);
  const answers: AnsweredQuestion[] = [];
  let sawContinuation = false;
  for (const raw of items) {
    const item = raw.slice(2);
    const continued = item.includes(CONTINUATION);
    sawContinuation ||= continued;
    const at = separatorIndex(item, continued);
    if (at <= 0) return null;
    const question = item.slice(0, at).split(CONTINUATION).join('\n').trim();
    const parts = item
      .slice(at + 1)
      .trim()
      .split('、')
      .map((part) => part.trim())
      .filter(Boolean)
      .map((part) =>
        part.endsWith(RECOMMENDED_MARK)
          ? { text: part.slice(0, -RECOMMENDED_MARK.length).trim(), recommended: true }
          : { text: part, recommended: false },
      );
    answers.push({ question, parts });
  }
  const looksAsked = answers.some(({ question }) => /[?？]|请|是否/.test(question));
  return sawContinuation || looksAsked ? answers : null;
}
