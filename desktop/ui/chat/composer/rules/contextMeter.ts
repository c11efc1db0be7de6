// The status bar's context meter: the device's figures for the topic when it sent them, else an
// estimate from the characters of the conversation.
export const ESTIMATE_BUDGET = 12_000;

export interface ContextFigures {
  budget: number;
  used: number;
  compacted: boolean;
}

export interface Meter {
  used: number;
  budget: number;
  percent: number;
  compacted: boolean;
  estimated: boolean;
  tone: 'red' | 'amber' | 'blue';
  tooltip: string;
}

export function compactNumber(n: number): string {
  if (n < 1000) return String(n);
  const k = n / 1000;
  return k < 10 ? `${(Math.round(k * 10) / 10).toFixed(1).replace(/\.0$/, '')}k` : `${Math.round(k)}k`;
}

export function contextMeter(device: ContextFigures | undefined, contents: string[]): Meter | undefined {
  const estimated = !(device && device.budget > 0);
  const used = estimated ? contents.reduce((sum, text) => sum + text.length, 0) : device!.used;
  const budget = estimated ? ESTIMATE_BUDGET : device!.budget;
  if (estimated && used === 0) return undefined;
  const compacted = !estimated && device!.compacted;
  const percent = Math.min(100, Math.max(0, Math.round((used / budget) * 100)));
  const tone = percent >= 90 || compacted ? 'red' : percent >= 70 ? 'amber' : 'blue';
  const tooltip = compacted
    ? `上下文占用 ${used} / ${budget}（近似 token）· 已超预算，较早对话已自动压缩为摘要`
    : `上下文占用 ${estimated ? '≈' : ''}${used} / ${budget}（近似 token，${percent}%）${estimated ? '（估算，完成一轮对话后为设备端精确值）' : ''}`;
  return { used, budget, percent, compacted, estimated, tone, tooltip };
}
