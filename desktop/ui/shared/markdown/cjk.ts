// Character measures for deciding how a plain code block is drawn and for counting copy text.

const CJK = /[\u3400-\u9fff\uf900-\ufaff\u3000-\u303f\uff00-\uffef]/u;

/** Share of CJK characters among the non-blank characters (0 for blank text). */
export function cjkShare(text: string): number {
  let total = 0;
  let cjk = 0;
  for (const char of text) {
    if (/\s/u.test(char)) continue;
    total += 1;
    if (CJK.test(char)) cjk += 1;
  }
  return total === 0 ? 0 : cjk / total;
}

/** Visible characters without white space: graphemes where the runtime can segment, else code points. */
export function visibleLength(text: string): number {
  const compact = text.replace(/\s+/gu, '');
  if (typeof Intl !== 'undefined' && 'Segmenter' in Intl) {
    let count = 0;
    for (const _ of new Intl.Segmenter(undefined, { granularity: 'grapheme' }).segment(compact)) count += 1;
    return count;
  }
  return Array.from(compact).length;
}
