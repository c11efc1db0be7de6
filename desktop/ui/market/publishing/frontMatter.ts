// The front matter of an agent file: "key: value" lines between two "---" lines, with block values.

export interface FrontMatter {
  fields: Record<string, string>;
  body: string;
}

const FIELD = /^([A-Za-z0-9_-]+)\s*:\s?(.*)$/;
const BLOCK_MARKS = ['|', '>', '|-', '>-'];

const unquote = (value: string): string => {
  const trimmed = value.trim();
  const quoted = /^(['"])([\s\S]*)\1$/.exec(trimmed);
  return quoted ? quoted[2] : trimmed;
};

const isIndented = (line: string) => line.trim() === '' || /^[ \t]/.test(line);

function blockValue(lines: string[], mark: string): string {
  const kept = lines.map((line) => line.replace(/^ {1,4}/, ''));
  return kept.join(mark.startsWith('|') ? '\n' : ' ').replace(/\s+$/, '');
}

export function parseFrontMatter(text: string): FrontMatter {
  const normalised = text.replace(/\r\n?/g, '\n');
  const lines = normalised.split('\n');
  const end = lines.findIndex((line, index) => index > 0 && line.trim() === '---');
  if (lines[0]?.trim() !== '---' || end < 0) return { fields: {}, body: normalised };
  const fields: Record<string, string> = {};
  for (let at = 1; at < end; at++) {
    const match = FIELD.exec(lines[at]);
    if (!match) continue;
    const [, key, raw] = match;
    const mark = raw.trim();
    if (!BLOCK_MARKS.includes(mark)) {
      fields[key] = unquote(raw);
      continue;
    }
    const block: string[] = [];
    while (at + 1 < end && isIndented(lines[at + 1])) block.push(lines[++at]);
    fields[key] = blockValue(block, mark);
  }
  const rest = lines.slice(end + 1);
  while (rest.length > 0 && rest[0].trim() === '') rest.shift();
  return { fields, body: rest.join('\n') };
}

/** README.md: its first "# " heading, and its first line that is neither a heading nor "---". */
export function readmeSummary(text: string): { title: string; line: string } {
  const lines = text.replace(/\r\n?/g, '\n').split('\n');
  const title = lines.find((line) => line.startsWith('# '))?.slice(2).trim() ?? '';
  const line = lines.map((entry) => entry.trim()).find((entry) => entry !== '' && !entry.startsWith('#') && entry !== '---') ?? '';
  return { title, line };
}
