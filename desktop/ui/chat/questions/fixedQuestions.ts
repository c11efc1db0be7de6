// Questions the form always shows in a fixed form.
import { isPlanConfirmation, isVoiceOverChoice, type NormalizedQuestion } from '../../shell/questions';
import { FORM_TEXT } from './texts';

const DURATION_WORDS = ['执行周期', '抖音周期', '周期天数', '执行多长时间', '执行多久', '多少天'];

export const DURATION_QUESTION: NormalizedQuestion = {
  question: '你希望这个营销计划执行多长时间？可直接选择 1/3/7 天,也可以在其他中输入 1-30 天。',
  header: '执行周期',
  options: [
    { label: '1天快速验证', description: '先快速验证方向,适合信息还不充分时试跑。' },
    { label: '3天短期测试', description: '快速验证内容方向,适合测试期。' },
    { label: '7天完整周期', description: '建立内容矩阵,更适合连续执行和复盘。' },
  ],
  recommended_option: '3天短期测试',
  recommended_reason: '先用 3 天验证内容方向和执行节奏,成本更低,也更容易根据结果及时调整。',
  multi_select: false,
  allow_other: true,
};

export function isDurationQuestion(question: NormalizedQuestion): boolean {
  const text = `${question.header ?? ''}${question.question}`;
  return DURATION_WORDS.some((word) => text.includes(word)) && (question.options ?? []).some((option) => /天|长期/.test(option.label));
}

/** The questions as shown: plan-duration questions replaced, account questions without free text. */
export function fixQuestions(questions: NormalizedQuestion[], accountQuestion: boolean): NormalizedQuestion[] {
  return questions.map((question) => {
    if (isDurationQuestion(question)) return DURATION_QUESTION;
    return accountQuestion ? { ...question, allow_other: false } : question;
  });
}

export const placeholderFor = (question: NormalizedQuestion): string =>
  question === DURATION_QUESTION ? FORM_TEXT.durationPlaceholder : FORM_TEXT.placeholder;

export const canSkip = (question: NormalizedQuestion): boolean => !isPlanConfirmation(question) && !isVoiceOverChoice(question);
