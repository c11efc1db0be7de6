// The run confirmation's cost lines.
import type { UnitKind } from './plan';

export interface CostedUnit {
  kind: UnitKind;
  skipped: boolean;
  mode: string;
  model: string;
  seconds?: unknown;
  count?: unknown;
}

const positive = (value: unknown, fallback: number): number => {
  const n = Number(value);
  return Number.isFinite(n) && n > 0 ? n : fallback;
};

export function costSummary(units: readonly CostedUnit[]): string[] {
  let reused = 0;
  let merges = 0;
  let tails = 0;
  const video = { n: 0, s: 0 };
  const totals = { image: 0, audio: 0, text: 0 };
  const perModel = new Map<string, { units: number; seconds: number; images: number }>();
  for (const unit of units) {
    if (unit.skipped) reused++;
    else if (unit.kind === 'merge') merges++;
    else if (unit.kind === 'tailframe') tails++;
    else {
      const model = unit.model || '(默认模型)';
      const line = perModel.get(model) ?? { units: 0, seconds: 0, images: 0 };
      perModel.set(model, line);
      line.units++;
      if (unit.mode === 'video') {
        const seconds = positive(unit.seconds, 6);
        video.n++;
        video.s += seconds;
        line.seconds += seconds;
      } else if (unit.mode === 'audio') totals.audio++;
      else if (unit.mode === 'text') totals.text++;
      else {
        const count = positive(unit.count, 1);
        totals.image += count;
        line.images += count;
      }
    }
  }
  const lines = [
    reused && `内容未变直接复用 ${reused} 个,不重新生成`,
    merges && `视频合并 ${merges} 次(本机,不计费)`,
    tails && `尾帧抽取 ${tails} 次(本机,不计费)`,
    video.n && `视频镜头 ${video.n} 个 · 共 ${video.s} 秒`,
    totals.image && `图片 ${totals.image} 张`,
    totals.audio && `音频 ${totals.audio} 段`,
    totals.text && `文本 ${totals.text} 段`,
    ...[...perModel].map(
      ([model, line]) => `${model}:${line.units} 次${line.seconds ? ` · 视频 ${line.seconds} 秒` : ''}${line.images ? ` · 图 ${line.images} 张` : ''}`,
    ),
  ];
  return lines.filter((line): line is string => typeof line === 'string' && line !== '');
}
