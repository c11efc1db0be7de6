import {
  BIND_ACCOUNT_GUIDE_VALUE,
  type NormalizedQuestion,
  PREREQUISITE_RETRY_VALUE,
  VOICEOVER_NONE_VALUE,
  VOICEOVER_REQUIRED_VALUE,
} from './question';

const labels = (question: NormalizedQuestion) => (question.options ?? []).map((option) => option.label);
const values = (question: NormalizedQuestion) => (question.options ?? []).map((option) => option.value);

export function isPlanConfirmation(question: NormalizedQuestion): boolean {
  const have = labels(question);
  return (
    question.question.includes('是否基于以上研究结论创建抖音周期执行计划') &&
    ['确认并创建执行计划', '继续补充信息', '只保留研究结论'].every((label) => have.includes(label))
  );
}

export function isVoiceOverChoice(question: NormalizedQuestion): boolean {
  const have = values(question);
  return (
    question.question === '生成选题与脚本时，是否需要口播？' &&
    have.includes(VOICEOVER_REQUIRED_VALUE) &&
    have.includes(VOICEOVER_NONE_VALUE)
  );
}

/** The answer line that retries a missing prerequisite, or null when no question offers it. */
export function prerequisiteRetryAnswer(questions: NormalizedQuestion[]): string | null {
  const question = questions.find((q) => values(q).includes(PREREQUISITE_RETRY_VALUE));
  return question ? `- ${question.question}：${PREREQUISITE_RETRY_VALUE}` : null;
}

export interface InstalledAppLike {
  platform?: unknown;
  manifest?: { platform?: unknown } | null;
  [key: string]: unknown;
}

/** For the account-binding guide: the platform named by the question and the app that serves it. */
export function bindAccountGuide<T extends InstalledAppLike>(
  question: string,
  chosenValue: string | undefined,
  apps: T[],
): { platform: string; app?: T } | null {
  if (chosenValue !== BIND_ACCOUNT_GUIDE_VALUE) return null;
  const names = [...question.matchAll(/请选择要用来操作的「([^」]+)」账号/g)];
  if (!names.length) return null;
  const platform = names[names.length - 1][1];
  const app = apps.find((candidate) => (candidate.platform ?? candidate.manifest?.platform) === platform);
  return { platform, app };
}
