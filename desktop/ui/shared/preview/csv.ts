// A small CSV reader: quotes, doubled quotes, CR/LF line ends, a leading BOM; UTF-8, else GB18030.

export function decodeCsv(bytes: Uint8Array): string {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    // Chinese spreadsheet exports are often GBK
    return new TextDecoder('gb18030').decode(bytes);
  }
}

/** Rows of cells, at most `maxRows`; `more` tells whether rows were left out. */
export function parseCsv(text: string, maxRows = Infinity): { rows: string[][]; more: boolean } {
  const source = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  const rows: string[][] = [];
  let row: string[] = [];
  let cell = '';
  let quoted = false;
  let at = 0;
  const endRow = () => {
    row.push(cell);
    rows.push(row);
    row = [];
    cell = '';
  };
  while (at < source.length) {
    const char = source[at]!;
    if (quoted) {
      if (char === '"' && source[at + 1] === '"') {
        cell += '"';
        at += 2;
        continue;
      }
      if (char === '"') quoted = false;
      else cell += char;
      at += 1;
      continue;
    }
    if (char === '"' && cell === '') quoted = true;
    else if (char === ',') {
      row.push(cell);
      cell = '';
    } else if (char === '\r' || char === '\n') {
      if (char === '\r' && source[at + 1] === '\n') at += 1;
      endRow();
      if (rows.length > maxRows) return { rows: rows.slice(0, maxRows), more: true };
    } else cell += char;
    at += 1;
  }
  if (cell !== '' || row.length > 0) endRow();
  return rows.length > maxRows ? { rows: rows.slice(0, maxRows), more: true } : { rows, more: false };
}
