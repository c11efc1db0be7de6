// The fixed questions, answers and account choices of the short-video planning dialogue.
import { PREREQUISITE_RETRY_VALUE, VOICEOVER_NONE_VALUE, VOICEOVER_REQUIRED_VALUE } from '../../../shell/questions';
import type { Interrupt, QuestionLike, QuestionOptionLike } from '../types';

export const PLAN_QUESTION_MARK = '是否基于以上研究结论创建抖音周期执行计划';
export const PLAN_CONFIRM = '确认并创建执行计划';
export const PLAN_MORE = '继续补充信息';
export const PLAN_KEEP_RESEARCH = '只保留研究结论';
export const PLAN_CONFIRM_ANSWER = '- 是否基于以上研究结论创建抖音周期执行计划？：确认并创建执行计划';
export const VOICE_OVER_QUESTION = '生成选题与脚本时，是否需要口播？';
export const ACCOUNT_QUESTION = '触发抖音功能前,请选择本次要使用的可用抖音账号';
const PLATFORM_ACCOUNT_QUESTION = /请选择要用来操作的「[^」]+」账号/;
export const RESEARCH_KEPT = '已保留研究结论，暂不创建执行计划。';
export const TASK_TREE_STARTED = '已创建任务树并开始执行';
export const SUMMARY_VALUE = 'businessplan:summary';
export const MATERIAL_UPLOADED = '已上传素材，继续';

const CONTINUATIONS = new Set([
  '继续',
  '继续创建计划',
  '继续创建执行计划',
  '继续刚才的调研',
  '继续新媒体运营规划',
  '继续商业调研规划',
  '继续问答',
  PLAN_CONFIRM,
  PLAN_MORE,
  PLAN_KEEP_RESEARCH,
]);

const NO_ACCOUNT = new Set([
  '',
  '__skipped__',
  '不需要绑定账号',
  '无需绑定账号',
  '不绑定账号',
  '不需要账号',
  '无需账号',
  '不绑定',
  '无需绑定',
  'none',
  'skip',
  'no-account',
  'no_account',
]);

/** The texts of an interrupt: its questions, else its single `question`. */
export function questionTexts(interrupt: Interrupt | undefined): string[] {
  if (!interrupt) return [];
  const texts = (interrupt.questions ?? []).map((q) => (typeof q?.question === 'string' ? q.question : ''));
  if (typeof interrupt.question === 'string') texts.push(interrupt.question);
  return texts.filter(Boolean);
}

const optionValues = (interrupt: Interrupt | undefined): string[] =>
  (interrupt?.questions ?? []).flatMap((q) => (q?.options ?? []).map((o) => String(o?.value ?? '')));

export const isPlanQuestion = (interrupt: Interrupt | undefined) => questionTexts(interrupt).some((t) => t.includes(PLAN_QUESTION_MARK));

export function isVoiceOverQuestion(interrupt: Interrupt | undefined): boolean {
  const values = optionValues(interrupt);
  return (
    questionTexts(interrupt).includes(VOICE_OVER_QUESTION) &&
    values.includes(VOICEOVER_REQUIRED_VALUE) &&
    values.includes(VOICEOVER_NONE_VALUE)
  );
}

export const isAccountQuestion = (interrupt: Interrupt | undefined) =>
  questionTexts(interrupt).some((t) => t.includes(ACCOUNT_QUESTION) || PLATFORM_ACCOUNT_QUESTION.test(t));

export const offersPrerequisiteRetry = (interrupt: Interrupt | undefined) => optionValues(interrupt).includes(PREREQUISITE_RETRY_VALUE);

export const isContinuationReply = (text: string) => CONTINUATIONS.has(text.trim());

/** The bare value of an answer: its last non-blank line, after the last colon that is not its end. */
function lastLine(answer: string): string {
  const lines = answer.split(/\r?\n/).filter((line) => line.trim() !== '');
  return (lines[lines.length - 1] ?? '').replace(/^[-\s]+/, '').trim();
}

export function answerValue(answer: string): string {
  const last = lastLine(answer);
  const colon = Math.max(last.lastIndexOf('：'), last.lastIndexOf(':'));
  return colon >= 0 && colon < last.length - 1 ? last.slice(colon + 1).trim() : last.trim();
}

export function isNoAccountAnswer(value: string): boolean {
  const bare = value.replace(/[。.!！]+$/u, '').replace(/\s+/g, '').toLowerCase();
  return NO_ACCOUNT.has(bare);
}

/** The account values an answer picks from the question's options. */
export function chosenAccounts(value: string, options: QuestionOptionLike[]): string[] {
  const picked: string[] = [];
  for (const part of value.split(/[、,，]/).map((p) => p.trim()).filter(Boolean)) {
    const option = options.find((o) => o.value === part || o.label === part);
    const chosen = option?.value;
    if (!chosen || /bind/i.test(chosen) || picked.includes(chosen)) continue;
    picked.push(chosen);
  }
  return picked;
}

export const allOptions = (interrupt: Interrupt | undefined): QuestionOptionLike[] =>
  (interrupt?.questions ?? []).flatMap((q: QuestionLike) => q?.options ?? []);

/** What a resumed run shows when it ends `stop` with nothing, for the dialogue's questions. */
export function completionText(interrupt: Interrupt | undefined, answer: string): string | undefined {
  if (isPlanQuestion(interrupt)) {
    // the summary value holds a colon itself, so it is matched at the end of the answer's last line
    const line = lastLine(answer);
    const kept = answerValue(answer) === PLAN_KEEP_RESEARCH || line === SUMMARY_VALUE || /[:：]\s*businessplan:summary$/.test(line);
    return kept ? RESEARCH_KEPT : TASK_TREE_STARTED;
  }
  if (isVoiceOverQuestion(interrupt) || isAccountQuestion(interrupt)) return TASK_TREE_STARTED;
  return undefined;
}
