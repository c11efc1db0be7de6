// The one chat message the account list's batch bar composes.
import type { DouyinAccount } from './readers';

export interface BatchChoice {
  like: boolean;
  comment: boolean;
  mention: boolean;
  perAccount: number;
  /** fixed text for comments and mentions; null lets the agent write them */
  fixedText: string | null;
}

export const UNNAMED_ACCOUNT = '未命名账号';
export const FIXED_TEXT_LIMIT = 100;

function actions(choice: BatchChoice): string[] {
  const fixed = choice.fixedText?.trim() || null;
  const list: string[] = [];
  if (choice.like) list.push('点赞');
  if (choice.comment) list.push(fixed ? `各发一条评论,内容固定为「${fixed}」,不要改写` : '各写一条贴合内容的评论');
  if (choice.mention) list.push(fixed ? `在评论区 @ 对方,招呼语固定为「${fixed}」,不要改写` : '在评论区 @ 对方打个招呼');
  return list;
}

export function batchInstruction(accounts: Array<Pick<DouyinAccount, 'id' | 'url' | 'name'>>, choice: BatchChoice): string {
  const perAccount = Math.min(3, Math.max(1, Math.round(choice.perAccount) || 1));
  const lines = accounts.map((account) => `- ${account.name || UNNAMED_ACCOUNT}(${account.id === account.url ? account.url : `secUserId: ${account.id}`})`);
  return [
    `对下面这些抖音账号各自最新发布的 ${perAccount} 条作品(不算置顶):${actions(choice).join(';')}。`,
    ...lines,
    '取到作品后把这些动作一次性全部调用,系统会弹一张确认卡给我,不用另外再问我。',
  ].join('\n');
}

/** Why "开始" cannot run yet ("" when it can). */
export function startBlocker(choice: BatchChoice): string {
  if (!choice.like && !choice.comment && !choice.mention) return '先选要做的动作';
  if ((choice.comment || choice.mention) && choice.fixedText !== null && !choice.fixedText.trim()) return '先填好固定内容';
  return '';
}
