// Number and share texts, pie percentages, bar lengths and the summary's copied text.
import type { VisualSpec } from './spec';

function oneDecimal(value: number): string {
  return String(Math.round(value * 10) / 10);
}

/** "1.2亿", "3.5万", "12.3", then the unit. */
export function formatNumber(value: number, unit = ''): string {
  const size = Math.abs(value);
  if (size >= 1e8) return `${oneDecimal(value / 1e8)}亿${unit}`;
  if (size >= 1e4) return `${oneDecimal(value / 1e4)}万${unit}`;
  return `${oneDecimal(value)}${unit}`;
}

export function shareText(value: number, total: number): string {
  return total === 0 ? '0%' : `${oneDecimal((value / total) * 100)}%`;
}

export function barLength(value: number, reference: number): string {
  if (value === 0 || reference === 0) return '0%';
  return `${Math.max(2, Math.round((value / reference) * 1000) / 10)}%`;
}

/** Whole percentages summing to 100 by largest remainder (ties by order); all zero for a zero total. */
export function piePercents(values: number[]): number[] {
  const total = values.reduce((sum, value) => sum + value, 0);
  if (total === 0) return values.map(() => 0);
  const exact = values.map((value) => (value / total) * 100);
  const floors = exact.map(Math.floor);
  const order = exact.map((value, index) => ({ index, rest: value - Math.floor(value) })).sort((a, b) => b.rest - a.rest || a.index - b.index);
  let missing = 100 - floors.reduce((sum, value) => sum + value, 0);
  for (const { index } of order) {
    if (missing <= 0) break;
    floors[index]! += 1;
    missing -= 1;
  }
  return floors;
}

export function pieLabel(labels: string[], percents: number[]): string {
  return `饼图:${labels.map((label, index) => `${label} ${percents[index]}%`).join('、')}`;
}

export const SUMMARY_BADGES = { done: '已完成', partial: '部分完成', blocked: '受阻' } as const;

/** The text "复制卡片内容" puts on the clipboard. */
export function summaryCopyText(spec: Extract<VisualSpec, { type: 'summary' }>): string {
  const section = (heading: string, lines: string[]) => (lines.length ? [heading, ...lines.map((line) => `- ${line}`)].join('\n') : '');
  return [
    `${spec.title}\n${spec.conclusion}`,
    section('交付物', spec.items.map((item) => (item.desc ? `${item.label}：${item.desc}` : item.label))),
    section('关键发现', spec.findings),
    section('下一步', spec.next),
    section('风险', spec.risks),
  ]
    .filter(Boolean)
    .join('\n\n');
}

/** Row spans of a matrix column: equal adjacent cells merge (0 marks a covered cell). */
export function columnSpans(cells: string[]): number[] {
  const spans = cells.map(() => 1);
  for (let row = cells.length - 1; row > 0; row--) {
    if (cells[row] === cells[row - 1]) {
      spans[row - 1] = spans[row]! + 1;
      spans[row] = 0;
    }
  }
  return spans;
}

export const TONES = ['sky', 'teal', 'violet', 'amber', 'rose', 'emerald'] as const;
export type Tone = (typeof TONES)[number];
export const toneAt = (index: number): Tone => TONES[index % TONES.length]!;
