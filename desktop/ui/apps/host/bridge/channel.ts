import { api, contentToText } from '../../../shell/api';
import type { BridgeMethod, Params } from './types';

type Row = Record<string, unknown>;
const rows = (value: unknown): Row[] => {
  const list = Array.isArray(value) ? value : ((value as { items?: unknown } | null)?.items ?? []);
  return Array.isArray(list) ? list.filter((row): row is Row => typeof row === 'object' && row !== null) : [];
};

const isWeChat = (text: string) => text.includes('weixin') || text.includes('wechat');

function channelMatches(channel: string, platform: string): boolean {
  if (isWeChat(channel) && isWeChat(platform)) return true;
  return channel === platform;
}

async function findChannelSession(params: Params): Promise<Row | null> {
  const platform = String(params.platform ?? '');
  const sessions = rows(await api.listSessions());
  return (
    sessions.find((session) => {
      const key = String(session.entry_key ?? '');
      return key.startsWith('channel:') && channelMatches(key.slice('channel:'.length), platform);
    }) ?? null
  );
}

const timeOf = (value: unknown): number => {
  if (typeof value === 'number') return value < 1e12 ? value * 1000 : value;
  const parsed = Date.parse(String(value ?? ''));
  return Number.isNaN(parsed) ? 0 : parsed;
};

async function lastMessage(sessionId: string): Promise<{ lastText: string; lastAt: number }> {
  const topics = rows(await api.listTopics(sessionId));
  const topic = topics.sort((a, b) => timeOf(b.updated_at) - timeOf(a.updated_at))[0];
  if (!topic) return { lastText: '', lastAt: 0 };
  const messages = rows(await api.listMessages(String(topic.id)));
  const last = [...messages].reverse().find((message) => message.role === 'user' || message.role === 'assistant');
  const text = last ? contentToText(last.content as never).replace(/\s+/g, ' ').trim().slice(0, 60) : '';
  const at = timeOf(last?.created_at ?? topic.updated_at);
  return { lastText: text, lastAt: Math.floor(at / 1000) };
}

export const channelMethods: Record<string, BridgeMethod> = {
  channelSession: async (params) => {
    const session = await findChannelSession(params);
    if (!session) return { found: false };
    return { found: true, title: session.title ?? session.name ?? '', ...(await lastMessage(String(session.id))) };
  },
  openChannelSession: async (params, _context, deps) => {
    const session = await findChannelSession(params);
    if (!session) return { opened: false };
    deps.openChat(String(session.id), session.agent_id === undefined || session.agent_id === null ? null : String(session.agent_id));
    return { opened: true };
  },
};
