// The one-line summary of a step chain.
import type { ChainEntry } from './items';

const COUNTED: Array<[string, (n: number) => string]> = [
  ['douyin.search', (n) => `搜了 ${n} 个关键词`],
  ['douyin.aweme.detail', (n) => `看了 ${n} 条作品`],
  ['douyin.comment.list', (n) => `读了 ${n} 组评论`],
  ['douyin.user.works', (n) => `看了 ${n} 个账号`],
];

export function chainSummary(entries: ChainEntry[], active: boolean): string {
  const parts: string[] = [];
  if (entries.some((entry) => entry.type === 'reasoning')) parts.push(active ? '思考中' : '已思考');
  const names = entries.flatMap((entry) => (entry.type === 'tool' ? [entry.step.name] : []));
  let counted = 0;
  for (const [name, text] of COUNTED) {
    const n = names.filter((found) => found === name).length;
    if (n > 0) parts.push(text(n));
    counted += n;
  }
  const others = names.length - counted;
  if (others > 0) parts.push(counted > 0 ? `另调用了 ${others} 个工具` : `调用了 ${others} 个工具`);
  return parts.join(' · ');
}
