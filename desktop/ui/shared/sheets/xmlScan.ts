// A small scanner for the flat, generated XML of workbook parts (workers have no DOM parser, and a
// full parser would build objects for every row of a sheet that is mostly never shown).

const ENTITIES: Record<string, string> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };

export function decodeXml(text: string): string {
  if (!text.includes('&')) return text;
  return text.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (whole, name: string) => {
    if (name[0] !== '#') return ENTITIES[name] ?? whole;
    const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
    return Number.isFinite(code) && code <= 0x10ffff ? String.fromCodePoint(code) : whole;
  });
}

/** The attributes of an opening tag's text (`<c r="A1" s="2"`), values decoded. */
export function attributes(tag: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const match of tag.matchAll(/([\w:.-]+)\s*=\s*(?:"([^"]*)"|'([^']*)')/g)) {
    out[match[1]!] = decodeXml(match[2] ?? match[3] ?? '');
  }
  return out;
}

export interface XmlElement {
  attrs: Record<string, string>;
  /** the text between the tags, '' for an empty element */
  body: string;
  /** where the element ends in the scanned text */
  end: number;
}

// a fresh pattern per scan, so scans of one name never share a position
const elementPattern = (name: string) => new RegExp(`<${name}(?=[\\s/>])([^>]*?)(?:/>|>([\\s\\S]*?)</${name}>)`, 'g');

/** Elements of one name (not nested in themselves) in `xml`, from `from` on. */
export function* elements(xml: string, name: string, from = 0): Generator<XmlElement> {
  const pattern = elementPattern(name);
  pattern.lastIndex = from;
  for (let match = pattern.exec(xml); match; match = pattern.exec(xml)) {
    const end = pattern.lastIndex;
    yield { attrs: attributes(match[1] ?? ''), body: match[2] ?? '', end };
    pattern.lastIndex = end;
  }
}

export function firstElement(xml: string, name: string, from = 0): XmlElement | undefined {
  for (const element of elements(xml, name, from)) return element;
  return undefined;
}

/** The body of the first element of that name, '' when absent. */
export const blockOf = (xml: string, name: string) => firstElement(xml, name)?.body ?? '';

/** The joined text runs (`<t>`) of a string item, phonetic runs left out. */
export function runsText(body: string): string {
  let text = '';
  for (const run of elements(body.replace(/<rPh(?=[\s>])[\s\S]*?<\/rPh>/g, ''), 't')) text += run.body;
  return decodeXml(text);
}
