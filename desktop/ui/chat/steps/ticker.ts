// The one-line ticker of a closed step chain: reasoning sentences and tool lines with their results.
import { isRecord } from '../engine/types';
import type { ChainEntry } from './items';
import { stepLabel } from './renderKind';
import { argsDescription, askUserAnswerText, resultFirstLine, resultObject } from './resultText';

export interface TickerLine {
  tag: string;
  text: string;
}

const LIMIT = 80;
const cut = (text: string) => Array.from(text).slice(0, LIMIT).join('');

export function reasoningSentences(text: string): string[] {
  const fragments = text
    .replace(/[*#>`]/g, '')
    .split('\n')
    .flatMap((line) => line.split(/(?<=[。！？!?；;])/))
    .map((fragment) => fragment.trim())
    .filter((fragment) => Array.from(fragment).length > 1);
  const sentences: string[] = [];
  for (const fragment of fragments) {
    const glue = sentences.length > 0 && Array.from(fragment).length < 12 && /[A-Za-z0-9]/.test(fragment);
    if (glue) sentences[sentences.length - 1] += fragment;
    else sentences.push(fragment);
  }
  return sentences.map(cut);
}

function douyinResult(result: unknown): string | null {
  const record = resultObject(result);
  const data = record && isRecord(record.data) ? record.data : record;
  if (!data) return null;
  if (typeof data.title === 'string' && data.title.includes('验证码')) return '被平台拦截，没拿到内容';
  if (Array.isArray(data.items)) return data.items.length ? `找到 ${data.items.length} 条作品` : '没搜到相关作品';
  if (Array.isArray(data.comments)) return data.comments.length ? `读到 ${data.comments.length} 条评论` : '这条作品还没有评论';
  if (isRecord(data.author) && typeof data.author.name === 'string') return `读到「${data.author.name}」的作品`;
  return null;
}

export function resultLine(entry: Extract<ChainEntry, { type: 'tool' }>): string {
  const { step } = entry;
  if (step.status === 'error') return '未成功，展开可看原因';
  const douyin = step.name.startsWith('douyin.') ? douyinResult(step.result) : null;
  if (douyin) return douyin;
  const line = step.name === 'ask_user' ? resultFirstLine(askUserAnswerText(step.result)) : resultFirstLine(step.result);
  const first = cut(line);
  if (first.startsWith('未开始')) return '未执行，正在换个做法';
  return first || '完成';
}

export function tickerLines(entries: ChainEntry[]): TickerLine[] {
  return entries.flatMap((entry): TickerLine[] => {
    if (entry.type === 'reasoning') return reasoningSentences(entry.text).map((text) => ({ tag: '思考', text }));
    const lines: TickerLine[] = [{ tag: stepLabel(entry.step), text: cut(argsDescription(entry.step.args)) }];
    if (entry.step.status !== 'running') lines.push({ tag: '结果', text: resultLine(entry) });
    return lines;
  });
}
