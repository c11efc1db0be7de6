import { VOICE_TABS, findAgent, tabOf } from './commands';

// The model fallback: what it is told, and how its reply is read.

export function systemPrompt(agentNames: readonly string[]): string {
  const tabs = VOICE_TABS.map((entry) => `${entry.tab}(${entry.label})`).join('、');
  const agents = agentNames.length ? agentNames.join('、') : '(暂无)';
  return [
    '你负责把用户对桌面客户端说的中文语音指令解析成一个 JSON 对象，只输出这个 JSON，不要输出其他内容。',
    `可切换的页面：${tabs}`,
    `可用的助理：${agents}`,
    '三种形式：',
    '{"mode":"navigate","tab":"<英文标识>"}',
    '{"mode":"send","agentName":"<助理名,取自上面清单,没有就省略>","text":"<要发送的正文>"}',
    '{"mode":"unknown"}',
  ].join('\n');
}

export type VoiceIntent =
  | { mode: 'navigate'; tab: string }
  | { mode: 'send'; agentName?: string; text: string }
  | { mode: 'unknown' };

/** Reads the object between the first "{" and the last "}"; anything unreadable is unknown. */
export function readModelReply<T extends { name?: string }>(reply: string, agents: readonly T[]): VoiceIntent {
  try {
    const start = reply.indexOf('{');
    const end = reply.lastIndexOf('}');
    if (start < 0 || end <= start) return { mode: 'unknown' };
    const value = JSON.parse(reply.slice(start, end + 1)) as Record<string, unknown>;
    if (value.mode === 'navigate' && typeof value.tab === 'string' && tabOf(value.tab)) return { mode: 'navigate', tab: value.tab };
    if (value.mode === 'send' && typeof value.text === 'string' && value.text.trim()) {
      const agent = findAgent(agents, typeof value.agentName === 'string' ? value.agentName : undefined);
      return { mode: 'send', agentName: agent?.name, text: value.text.trim() };
    }
  } catch {
    // unreadable replies fall through to unknown
  }
  return { mode: 'unknown' };
}
