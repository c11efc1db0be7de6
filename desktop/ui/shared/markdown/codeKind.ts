// How a fenced block is drawn: a copy-text card for marketing copy, else a code box.
import { cjkShare } from './cjk';

const PLAIN_LANGUAGES = new Set(['', 'text', 'txt', 'plaintext']);

export type CodeKind = 'copy-text' | 'code';

export function codeKind(language: string, text: string): CodeKind {
  const lang = language.toLowerCase();
  if (lang === 'copy') return 'copy-text';
  if (PLAIN_LANGUAGES.has(lang) && cjkShare(text) > 0.3) return 'copy-text';
  return 'code';
}

/** `#word` after the start of a line or a space. */
export function splitHashtags(text: string): Array<{ text: string; hashtag: boolean }> {
  const parts: Array<{ text: string; hashtag: boolean }> = [];
  const pattern = /(^|[ \t\n])(#[^\s#]+)/g;
  let at = 0;
  for (const match of text.matchAll(pattern)) {
    const start = (match.index ?? 0) + match[1].length;
    if (start > at) parts.push({ text: text.slice(at, start), hashtag: false });
    parts.push({ text: match[2], hashtag: true });
    at = start + match[2].length;
  }
  if (at < text.length) parts.push({ text: text.slice(at), hashtag: false });
  return parts;
}

export const isWebUrl = (text: string): boolean => /^https?:\/\/\S+$/i.test(text.trim());
