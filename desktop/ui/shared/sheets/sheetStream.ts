// A sheet part read piece by piece: its head (everything up to the first row past the window,
// closed as a complete row list) is ready as soon as those bytes are unpacked; the parts after the
// rows (merged ranges) follow once the rest has been read, the rows in between never kept.

const DATA_END = '</sheetData>';

export interface SplitSheet {
  /** the sheet's text up to and including its (possibly cut) row list */
  head: string;
  /** whether rows past the window were left out */
  cut: boolean;
  /** reads on to the end and returns the text after the row list */
  rest(): string;
}

export function splitSheet(pieces: Iterator<Uint8Array>, maxRows: number): SplitSheet {
  const decoder = new TextDecoder();
  const rowTag = /<row(?=[\s/>])([^>]*)>/g;
  let text = '';
  let scanned = 0;
  let lastRow = 0;
  for (let next = pieces.next(); ; next = pieces.next()) {
    text += next.done ? decoder.decode() : decoder.decode(next.value, { stream: true });
    rowTag.lastIndex = scanned;
    for (let match = rowTag.exec(text); match; match = rowTag.exec(text)) {
      scanned = rowTag.lastIndex;
      lastRow = Number(/\br="(\d+)"/.exec(match[1]!)?.[1]) || lastRow + 1;
      if (lastRow <= maxRows) continue;
      const head = text.slice(0, scanned) + (match[0].endsWith('/>') ? '' : '</row>') + DATA_END;
      return { head, cut: true, rest: () => afterRows(text.slice(scanned), pieces, decoder) };
    }
    const end = text.indexOf(DATA_END, Math.max(0, scanned - DATA_END.length));
    if (end >= 0 || next.done) {
      const at = end >= 0 ? end + DATA_END.length : text.length;
      const tail = text.slice(at);
      return { head: text.slice(0, at), cut: false, rest: () => tail + drain(pieces, decoder) };
    }
  }
}

function drain(pieces: Iterator<Uint8Array>, decoder: TextDecoder): string {
  let text = '';
  for (let next = pieces.next(); !next.done; next = pieces.next()) text += decoder.decode(next.value, { stream: true });
  return text + decoder.decode();
}

const DATA_END_BYTES = new TextEncoder().encode(DATA_END);

// searching by the needle's "D" (rare in row markup) rather than its "<" (in every tag)
const PIVOT = DATA_END.indexOf('D');

function indexOfBytes(haystack: Uint8Array, needle: Uint8Array): number {
  for (let at = haystack.indexOf(needle[PIVOT]!, PIVOT); at >= 0; at = haystack.indexOf(needle[PIVOT]!, at + 1)) {
    const start = at - PIVOT;
    if (start + needle.length > haystack.length) return -1;
    let same = 0;
    while (same < needle.length && haystack[start + same] === needle[same]) same++;
    if (same === needle.length) return start;
  }
  return -1;
}

/** Skips the remaining rows without decoding them, keeping only what follows the row list. */
function afterRows(start: string, pieces: Iterator<Uint8Array>, decoder: TextDecoder): string {
  const inStart = start.indexOf(DATA_END);
  if (inStart >= 0) return start.slice(inStart + DATA_END.length) + drain(pieces, decoder);
  let carry: Uint8Array = new TextEncoder().encode(start.slice(-DATA_END.length));
  for (let next = pieces.next(); !next.done; next = pieces.next()) {
    const window = new Uint8Array(carry.length + next.value.length);
    window.set(carry);
    window.set(next.value, carry.length);
    const end = indexOfBytes(window, DATA_END_BYTES);
    if (end >= 0) {
      const after = new TextDecoder();
      return after.decode(window.subarray(end + DATA_END_BYTES.length), { stream: true }) + drain(pieces, after);
    }
    carry = window.slice(-DATA_END_BYTES.length);
  }
  return '';
}
