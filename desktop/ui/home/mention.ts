// The "@" mention of the home composer: finding the typed query, the offered employees, the pick,
// Backspace over a picked mention and taking the mention out of the message.
import { agentDisplayName } from '../shell/state';

export interface MentionAgent {
  id: string;
  name?: string;
  role?: string;
  description?: string;
  avatar?: string;
  tags?: { visibility?: string; category?: string } | null;
}

export interface Mention {
  agentId: string;
  /** "@{display name}" as it stands in the text. */
  text: string;
}

export interface TextEdit {
  text: string;
  caret: number;
}

/** "@" plus a word without blanks or "@", at the start or after a blank, right before the caret. */
export function mentionQuery(beforeCaret: string): { at: number; word: string } | undefined {
  const match = /(^|\s)@([^\s@]*)$/.exec(beforeCaret);
  return match ? { at: match.index + match[1].length, word: match[2] } : undefined;
}

const hidden = (agent: MentionAgent) => agent.tags?.visibility === 'internal' || agent.tags?.category === 'app-internal-agent';

export function mentionCandidates<T extends MentionAgent>(agents: readonly T[], word: string): T[] {
  const needle = word.toLowerCase();
  return agents.filter((a) => a.role !== 'master' && !hidden(a) && agentDisplayName(a).toLowerCase().includes(needle));
}

/** Replaces the typed "@word" with "@{name} " and remembers the employee. */
export function pickMention(text: string, caret: number, agent: MentionAgent): { edit: TextEdit; mention: Mention } | undefined {
  const query = mentionQuery(text.slice(0, caret));
  if (!query) return undefined;
  const label = `@${agentDisplayName(agent)}`;
  const next = `${text.slice(0, query.at)}${label} ${text.slice(caret)}`;
  return { edit: { text: next, caret: query.at + label.length + 1 }, mention: { agentId: agent.id, text: label } };
}

/** Backspace right after the mention (or its trailing blank) removes it whole; undefined when it does not apply. */
export function backspaceMention(text: string, caret: number, mention: Mention | undefined): TextEdit | undefined {
  if (!mention) return undefined;
  const before = text.slice(0, caret);
  for (const form of [`${mention.text} `, mention.text]) {
    if (before.endsWith(form)) {
      const start = caret - form.length;
      return { text: text.slice(0, start) + text.slice(caret), caret: start };
    }
  }
  return undefined;
}

/** The message without the mention, and its target when the mention is still in the text. */
export function resolveMention(text: string, mention: Mention | undefined): { text: string; agentId?: string } {
  if (!mention || !text.includes(mention.text)) return { text: text.trim() };
  const without = text.replace(mention.text, '').replace(/ {2,}/g, ' ').trim();
  return { text: without, agentId: mention.agentId };
}
