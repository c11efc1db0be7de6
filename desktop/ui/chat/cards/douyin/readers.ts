// Reads the short-video platform tools' results into works and accounts.
import { douyinBase } from '../../../shell/session';

export interface AccountBox {
  accountId: string;
  appId: string;
}

export type WorkKind = 'video' | 'image' | 'live';

export interface DouyinWork {
  id: string;
  url: string;
  title: string;
  cover: string;
  author: string;
  /** seconds since the epoch */
  time: number | null;
  kind: WorkKind;
  likes: number | string | null;
  comments: number | string | null;
  plays: number | string | null;
  box: AccountBox | null;
}

export interface DouyinAccount {
  id: string;
  url: string;
  name: string;
  bio: string;
  avatar: string;
  relation: string;
  box: AccountBox | null;
}

type Raw = Record<string, unknown>;

function object(value: unknown): Raw | null {
  if (typeof value === 'string') {
    try {
      return object(JSON.parse(value));
    } catch {
      return null;
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Raw) : null;
}

function text(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

function count(value: unknown): number | string | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  return text(value) || null;
}

function entries(value: unknown): Raw[] {
  return Array.isArray(value) ? value.flatMap((entry) => (object(entry) ? [object(entry)!] : [])) : [];
}

/** The result itself, or its `data` object when it has one. */
function body(result: unknown): Raw | null {
  const outer = object(result);
  if (!outer) return null;
  return object(outer.data) ?? outer;
}

function accountBox(...sources: Array<Raw | null>): AccountBox | null {
  for (const source of sources) {
    const accountId = text(source?.accountId);
    const appId = text(source?.appId);
    if (accountId && appId) return { accountId, appId };
  }
  return null;
}

export const videoPage = (id: string) => `${douyinBase()}/video/${encodeURIComponent(id)}`;
export const userPage = (id: string) => `${douyinBase()}/user/${encodeURIComponent(id)}`;

function seconds(value: unknown): number | null {
  const number = typeof value === 'number' ? value : Number(text(value) || NaN);
  return Number.isFinite(number) ? number : null;
}

function fromWorksList(data: Raw, box: AccountBox | null): DouyinWork[] {
  const author = text(data.nickname);
  return entries(data.works).flatMap((work) => {
    const id = text(work.aweme_id);
    const url = id ? videoPage(id) : text(work.url) || text(work.share_url);
    if (!url) return [];
    return [{
      id: id || url,
      url,
      title: text(work.title) || text(work.desc),
      cover: text(work.cover),
      author: text(work.author) || author,
      time: seconds(work.create_time),
      kind: 'video' as const,
      likes: count(work.digg_count),
      comments: count(work.comment_count),
      plays: count(work.play_count),
      box,
    }];
  });
}

function fromItems(data: Raw, box: AccountBox | null): DouyinWork[] {
  return entries(data.items).flatMap((item) => {
    const type = text(item.type);
    const url = text(item.url);
    if (type === 'user' || !url) return [];
    return [{
      id: text(item.videoId) || text(item.roomId) || url,
      url,
      title: text(item.title),
      cover: text(item.cover),
      author: text(item.author),
      time: seconds(item.create_time),
      kind: type === 'live' ? ('live' as const) : ('video' as const),
      likes: count(item.likes),
      comments: null,
      plays: null,
      box,
    }];
  });
}

function single(data: Raw, box: AccountBox | null): DouyinWork[] {
  const author = object(data.author);
  const stats = object(data.stats);
  const id = text(data.awemeId);
  const url = text(data.url) || (id ? videoPage(id) : '');
  if (!url) return [];
  return [{
    id: id || url,
    url,
    title: text(data.title) || text(data.desc),
    cover: text(object(data.media)?.cover),
    author: text(author?.name),
    time: seconds(data.createTime),
    kind: 'video',
    likes: count(stats?.likeCount),
    comments: count(stats?.commentCount),
    plays: count(stats?.playCount),
    box,
  }];
}

/** The works a tool result lists; empty when it lists none. */
export function readDouyinWorks(result: unknown): DouyinWork[] {
  const data = body(result);
  if (!data) return [];
  const box = accountBox(data, object(result));
  if (Array.isArray(data.works)) return fromWorksList(data, box);
  if (Array.isArray(data.items)) return fromItems(data, box);
  if (data.awemeId !== undefined || (data.author !== undefined && data.stats !== undefined)) return single(data, box);
  return [];
}

const NAME_TAIL = /\s+(?:认证徽章|已关注|相互关注|关注|抖音号[:：])(?:\s|$)/;

/** A search row's name ends before the badges and buttons the page writes after it. */
export function accountName(nickname: string): string {
  const at = nickname.search(NAME_TAIL);
  return (at < 0 ? nickname : nickname.slice(0, at)).trim();
}

const FOLLOWERS = /获赞[\s\S]*?(\d+(?:\.\d+)?[万亿]?)\s*粉丝([\s\S]*)$/;

/** "{n}粉丝 · {rest}" from a search row's text, either part alone; the text itself otherwise. */
export function accountBio(text: string): string {
  const match = FOLLOWERS.exec(text);
  if (!match) return text;
  const followers = `${match[1]}粉丝`;
  const rest = match[2]!.trim();
  return rest ? `${followers} · ${rest}` : followers;
}

/** The accounts a tool result lists; empty when it lists none. */
export function readDouyinAccounts(result: unknown): DouyinAccount[] {
  const data = body(result);
  if (!data) return [];
  const box = accountBox(data, object(result));
  if (Array.isArray(data.items)) {
    return entries(data.items).flatMap((item) => {
      if (text(item.type) !== 'user') return [];
      const id = text(item.userId);
      const url = text(item.url) || (id ? userPage(id) : '');
      if (!url) return [];
      const nickname = text(item.nickname);
      return [{ id: id || url, url, name: accountName(nickname), bio: accountBio(text(item.coverText) || nickname), avatar: text(item.avatar), relation: '', box }];
    });
  }
  return entries(data.users).flatMap((user) => {
    const id = text(user.secUserId);
    const url = text(user.url) || (id ? userPage(id) : '');
    if (!url) return [];
    return [{ id: id || url, url, name: text(user.name), bio: text(user.bio), avatar: text(user.avatar), relation: text(user.relationStatus), box }];
  });
}

/** The id the embedded player takes: at least 8 digits, from the id or the url's `/video/` path. */
export function playableId(work: Pick<DouyinWork, 'id' | 'url' | 'kind'>): string | null {
  if (work.kind === 'live') return null;
  if (/^\d{8,}$/.test(work.id)) return work.id;
  return /\/video\/(\d{8,})(?:\D|$)/.exec(work.url)?.[1] ?? null;
}
