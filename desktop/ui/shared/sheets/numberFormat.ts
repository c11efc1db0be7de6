// Cell values written through their number format: the common built-in and custom forms, General
// otherwise.

const pad = (value: number, width = 2) => String(value).padStart(width, '0');

function general(value: number): string {
  if (Number.isInteger(value)) return String(value);
  return String(Number(value.toPrecision(11)));
}

function dateText(date: Date, format: string): string {
  const parts: Record<string, string> = {
    yyyy: String(date.getUTCFullYear()),
    yy: pad(date.getUTCFullYear() % 100),
    mm: pad(date.getUTCMonth() + 1),
    m: String(date.getUTCMonth() + 1),
    dd: pad(date.getUTCDate()),
    d: String(date.getUTCDate()),
    hh: pad(date.getUTCHours()),
    h: String(date.getUTCHours()),
    ss: pad(date.getUTCSeconds()),
    s: String(date.getUTCSeconds()),
  };
  const minutes = pad(date.getUTCMinutes());
  // "m" after an hour (or before seconds) means minutes
  return format.replace(/yyyy|yy|mm|m|dd|d|hh|h|ss|s/gi, (token, at: number) => {
    const lower = token.toLowerCase();
    if (lower === 'mm' || lower === 'm') {
      const before = format.slice(0, at).toLowerCase();
      const after = format.slice(at + token.length).toLowerCase();
      if (/h[^a-z]*$/.test(before) || /^[^a-z]*s/.test(after)) return minutes;
    }
    return parts[lower] ?? token;
  });
}

const isDateFormat = (format: string) => /[yd]|h:|m\/|\/m/i.test(format.replace(/"[^"]*"/g, ''));

function grouped(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

function numberText(value: number, core: string): string {
  const percent = core.includes('%');
  const scaled = percent ? value * 100 : value;
  const decimals = /\.(0+)/.exec(core)?.[1]?.length ?? 0;
  const fixed = Math.abs(scaled).toFixed(decimals);
  const [whole, fraction] = fixed.split('.');
  const body = (core.includes(',') ? grouped(whole!) : whole!) + (fraction ? `.${fraction}` : '');
  return `${scaled < 0 && Number(fixed) !== 0 ? '-' : ''}${body}${percent ? '%' : ''}`;
}

/** Literal text around a format's number core: quoted text and backslash-escaped characters. */
function splitLiterals(format: string): { before: string; core: string; after: string } {
  const tokens = [...format.matchAll(/"([^"]*)"|\\(.)|([^"\\]+)/g)];
  let before = '';
  let core = '';
  let after = '';
  for (const token of tokens) {
    const literal = token[1] ?? token[2];
    if (literal !== undefined) {
      if (core) after += literal;
      else before += literal;
    } else if (after) after += token[3]!.replace(/[#0.,%]/g, '');
    else core += token[3]!;
  }
  return { before, core, after };
}

export function formatValue(value: unknown, format = ''): string {
  if (value === null || value === undefined) return '';
  const section = format.split(';')[0]!.replace(/\[[^\]]*\]/g, '').trim();
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? '' : dateText(value, section && isDateFormat(section) ? section : 'yyyy-mm-dd');
  if (typeof value === 'boolean') return value ? 'TRUE' : 'FALSE';
  if (typeof value !== 'number') return String(value);
  if (!Number.isFinite(value)) return String(value);
  if (!section || /^general$/i.test(section) || section === '@') return general(value);
  if (isDateFormat(section)) {
    // a serial day number (1900 system): day 25569 is 1970-01-01
    return dateText(new Date(Math.round((value - 25569) * 86400) * 1000), section);
  }
  const { before, core, after } = splitLiterals(section);
  if (!/[0#]/.test(core)) return before + general(value) + after;
  return before + numberText(value, core) + after;
}
