// Dense agent text (task descriptions and results) into readable markdown.

const SEPARATOR_LINE = /^\s*\|?\s*:?-{2,}:?\s*(\|\s*:?-{2,}:?\s*)*\|?\s*$/;
const INLINE_SEPARATOR = /\|(?:\s*:?-{2,}:?\s*\|)+/;
const LIST_LINE = /^\s*(?:\d+[.、)]|[-*+])\s/;
const HEADING = /^\s*#{1,6}\s/;
const QUOTE = /^\s*>/;
const BOLD = /\*\*[^*]+\*\*/;
const LONG_CHAIN = 120;
const OPENERS = '（「【“(';
const CLOSERS = '）」】”)';

const isTableLine = (line: string) => line.trim().startsWith('|') || SEPARATOR_LINE.test(line);
const isPlain = (line: string) =>
  line.trim() !== '' && !LIST_LINE.test(line) && !isTableLine(line) && !HEADING.test(line) && !QUOTE.test(line);

export function looksLikeMarkdown(text: string): boolean {
  return text.split('\n').some((line) => SEPARATOR_LINE.test(line) || LIST_LINE.test(line) || HEADING.test(line)) || BOLD.test(text);
}

const cellsOf = (row: string): string[] =>
  row
    .trim()
    .replace(/^\|/, '')
    .replace(/\|$/, '')
    .split('|')
    .map((cell) => cell.trim());

/** Step 1: a table squeezed onto one line gets its rows back. */
function openSqueezedTable(line: string): string {
  const separator = INLINE_SEPARATOR.exec(line);
  if (!separator || !/\|/.test(line.slice(0, separator.index))) return line;
  const columns = separator[0].split('|').length - 2;
  // the header row closes with its own "|" or, squeezed tighter, with the separator's first one
  const head = line.slice(0, separator.index).trimEnd();
  const before = head.endsWith('|') ? head : `${head}|`;
  const pipes = [...before.matchAll(/\|/g)].map((m) => m.index!);
  if (pipes.length < columns + 1) return line;
  const headerStart = pipes[pipes.length - columns - 1];
  const header = before.slice(headerStart).trim();
  const intro = before
    .slice(0, headerStart)
    .replace(/ - /g, '\n- ')
    .replace(/\s*(\*\*[^*]+\*\*)\s*/g, '\n$1\n')
    .split('\n')
    .map((part) => part.trim())
    .filter(Boolean);
  const after = line.slice(separator.index + separator[0].length);
  const rowPattern = new RegExp(`\\|(?:[^|]*\\|){${columns}}`, 'g');
  const rows = [...after.matchAll(rowPattern)].map((m) => m[0].trim());
  const consumed = rows.length ? after.lastIndexOf(rows[rows.length - 1]) + rows[rows.length - 1].length : 0;
  const tail = after.slice(consumed).trim();
  return [...intro, header, separator[0].trim(), ...rows, ...(tail ? [tail] : [])].join('\n');
}

/** Step 3: tables become a bold line per row with "- header：cell" lines. */
function tablesToLists(lines: string[]): string[] {
  const out: string[] = [];
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.includes('|') && i + 1 < lines.length && SEPARATOR_LINE.test(lines[i + 1])) {
      const header = cellsOf(line);
      i += 2;
      for (; i < lines.length && lines[i].includes('|') && lines[i].trim() !== ''; i++) {
        const cells = cellsOf(lines[i]);
        const first = cells[0] ?? '';
        out.push(/^\d+$/.test(first) ? `**${header[0]} ${first}**` : `**${first}**`);
        cells.slice(1).forEach((cell, index) => {
          if (cell) out.push(`- ${header[index + 1] ?? ''}：${cell}`);
        });
      }
      i--;
      out.push('');
      continue;
    }
    const trimmed = line.trim();
    if (trimmed.length > 1 && trimmed.startsWith('|') && trimmed.endsWith('|')) {
      out.push(`- ${cellsOf(trimmed).filter(Boolean).join(' · ')}`);
      continue;
    }
    out.push(line);
  }
  return out;
}

/** Sentences end at "。", "；" or ";" outside brackets and quotes. */
export function splitSentences(line: string): string[] {
  const sentences: string[] = [];
  let depth = 0;
  let current = '';
  for (const char of line) {
    current += char;
    if (OPENERS.includes(char)) depth++;
    else if (CLOSERS.includes(char)) depth = Math.max(0, depth - 1);
    else if (depth === 0 && '。；;'.includes(char)) {
      sentences.push(current.trim());
      current = '';
    }
  }
  if (current.trim()) sentences.push(current.trim());
  return sentences.filter(Boolean);
}

function codeReferences(text: string): string {
  return text
    .replace(/file:<[^>\n]+>/g, (ref) => `\`${ref}\``)
    .replace(/(?<![`\w.<])[A-Za-z][A-Za-z0-9]*(?:[._][A-Za-z0-9]+)+(?![`\w>])/g, (id) => `\`${id}\``);
}

/** Step 4: a plain line of three or more sentences becomes a list. */
function sentenceList(line: string): string[] | null {
  if (!isPlain(line)) return null;
  const sentences = splitSentences(line);
  if (sentences.length < 3) return null;
  return sentences.map((sentence) => `- ${codeReferences(sentence.replace(/[;；]$/, ''))}`);
}

function listsFromSentences(lines: string[]): string[] {
  return lines.flatMap((line) => sentenceList(line) ?? [line]);
}

/** Step 5: hard breaks between plain lines, a blank line before a plain line that follows a list. */
function finish(lines: string[]): string {
  const out: string[] = [];
  lines.forEach((line, i) => {
    const previous = lines[i - 1];
    if (previous !== undefined && isPlain(line) && LIST_LINE.test(previous)) out.push('');
    const next = lines[i + 1];
    out.push(isPlain(line) && next !== undefined && isPlain(next) ? `${line}\\` : line);
  });
  return out.join('\n').replace(/\n{3,}/g, '\n\n').trim();
}

/** The reflowed text, or null when it should stay as it is. */
export function reflowText(input: string): string | null {
  const text = input.trim();
  if (!text) return null;
  const markdown = looksLikeMarkdown(text);
  const opened = text.split('\n').map(openSqueezedTable).join('\n');
  if (!opened.includes('\n') && opened.length < LONG_CHAIN && !markdown) return null;
  const lines = listsFromSentences(tablesToLists(opened.split('\n')));
  const changed = lines.join('\n') !== text;
  if (!changed && !markdown) return null;
  return finish(lines);
}
