// The artifact the panel shows: the last runnable fenced block of the newest reply that has one.
import type { ChatMessage } from '../engine/types';

export const ARTIFACT_LANGUAGES = ['html', 'react', 'jsx', 'tsx', 'svg', 'mermaid'] as const;
export type ArtifactLanguage = (typeof ARTIFACT_LANGUAGES)[number];

export interface Artifact {
  messageId: string;
  language: ArtifactLanguage;
  code: string;
}

interface Block {
  language: string;
  code: string;
}

const OPENING = /^ {0,3}(`{3,}|~{3,})\s*([^\s`]*)[^\n]*$/;

/** Fenced blocks in order; an unterminated last block runs to the end of the text. */
export function fencedBlocks(text: string): Block[] {
  const lines = text.split(/\r?\n/);
  const blocks: Block[] = [];
  let open: { fence: string; language: string; lines: string[] } | null = null;
  for (const line of lines) {
    if (!open) {
      const match = OPENING.exec(line);
      // a backtick fence's info text may not hold backticks
      if (match && !(match[1]![0] === '`' && line.slice(line.indexOf(match[1]!) + match[1]!.length).includes('`'))) {
        open = { fence: match[1]!, language: match[2]!.toLowerCase(), lines: [] };
      }
      continue;
    }
    const closing = new RegExp(`^ {0,3}${open.fence[0] === '`' ? '`' : '~'}{${open.fence.length},}\\s*$`);
    if (closing.test(line)) {
      blocks.push({ language: open.language, code: open.lines.join('\n') });
      open = null;
    } else {
      open.lines.push(line);
    }
  }
  if (open) blocks.push({ language: open.language, code: open.lines.join('\n') });
  return blocks;
}

const isArtifactLanguage = (language: string): language is ArtifactLanguage => (ARTIFACT_LANGUAGES as readonly string[]).includes(language);

export function findArtifact(messages: readonly ChatMessage[]): Artifact | null {
  for (let index = messages.length - 1; index >= 0; index--) {
    const message = messages[index]!;
    if (message.role !== 'assistant') continue;
    const runnable = fencedBlocks(message.content ?? '').filter((block) => isArtifactLanguage(block.language));
    if (runnable.length === 0) continue;
    const last = runnable.filter((block) => block.code.trim() !== '').at(-1);
    return last ? { messageId: message.id, language: last.language as ArtifactLanguage, code: last.code } : null;
  }
  return null;
}

const EXTENSIONS: Record<string, string> = { html: 'html', svg: 'svg', mermaid: 'mmd', react: 'jsx', jsx: 'jsx', tsx: 'tsx' };

export const artifactFileName = (language: string): string => `artifact.${EXTENSIONS[language] ?? 'txt'}`;
