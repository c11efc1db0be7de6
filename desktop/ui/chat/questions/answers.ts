// Turning the user's choices into the answer the agent receives and the text the thread shows.
import { RECOMMENDED_MARK, type NormalizedQuestion } from '../../shell/questions';

export interface AnswerState {
  selected: number[];
  otherOn: boolean;
  otherText: string;
  text: string;
  skipped: boolean;
}

export const emptyAnswer = (): AnswerState => ({ selected: [], otherOn: false, otherText: '', text: '', skipped: false });

export interface AnswerTexts {
  answer: string;
  display: string;
}

const hasOptions = (question: NormalizedQuestion) => (question.options?.length ?? 0) > 0;
const otherUsed = (question: NormalizedQuestion, state: AnswerState) =>
  Boolean(question.allow_other) && state.otherOn && state.otherText.trim() !== '';

export function answerOf(question: NormalizedQuestion, state: AnswerState): AnswerTexts {
  if (state.skipped) return { answer: '', display: '' };
  if (!hasOptions(question)) return { answer: state.text.trim(), display: state.text.trim() };
  const options = question.options ?? [];
  const chosen = [...state.selected].sort((a, b) => a - b).flatMap((index) => (options[index] ? [options[index]] : []));
  const answers = chosen.map((option) => option.value || option.label);
  const displays = chosen.map((option) => {
    const recommended = question.recommended_option !== undefined && [option.label, option.value].includes(question.recommended_option);
    return recommended ? `${option.label}${RECOMMENDED_MARK}` : option.label;
  });
  if (otherUsed(question, state)) {
    answers.push(state.otherText.trim());
    displays.push(state.otherText.trim());
  }
  return { answer: answers.join('、'), display: displays.join('、') };
}

export function isComplete(question: NormalizedQuestion, state: AnswerState): boolean {
  if (state.skipped) return true;
  if (!hasOptions(question)) return state.text.trim() !== '';
  return state.selected.length > 0 || otherUsed(question, state);
}

/** A single question without options answers plainly; otherwise one bullet line per question. */
export function submission(questions: NormalizedQuestion[], states: AnswerState[]): AnswerTexts {
  const texts = questions.map((question, index) => answerOf(question, states[index] ?? emptyAnswer()));
  if (questions.length === 1 && !hasOptions(questions[0])) return texts[0];
  return {
    answer: questions.map((question, index) => `- ${question.question}：${texts[index].answer}`).join('\n'),
    display: questions.map((question, index) => `- ${question.question.replace(/\n/g, '\n  ')}：${texts[index].display}`).join('\n'),
  };
}

/** Picking an option: multi-select toggles it; single choice keeps only it and turns free text off. */
export function chooseOption(question: NormalizedQuestion, state: AnswerState, index: number): AnswerState {
  if (question.multi_select) {
    const selected = state.selected.includes(index) ? state.selected.filter((at) => at !== index) : [...state.selected, index];
    return { ...state, selected, skipped: false };
  }
  return { ...state, selected: [index], otherOn: false, skipped: false };
}

/** Turning free text on or off: for a single choice it replaces the option. */
export function toggleOther(question: NormalizedQuestion, state: AnswerState, on: boolean): AnswerState {
  return { ...state, otherOn: on, selected: on && !question.multi_select ? [] : state.selected, skipped: false };
}
