// Text of office documents: Word paragraphs, spreadsheet sheets as CSV, slides in number order.
import { readZipTexts as readGuarded } from '../../../shared/zip';

/** The wanted entries as text, or undefined for an archive the zip guard refuses. */
function readZipTexts(bytes: Uint8Array, wanted: (name: string) => boolean): Map<string, string> | undefined {
  const read = readGuarded(bytes, wanted);
  return read.ok ? read.value : undefined;
}

const xml = (text: string) => new DOMParser().parseFromString(text, 'application/xml');
const byTag = (node: Document | Element, tag: string) => Array.from(node.getElementsByTagName(tag));

export function docxText(bytes: Uint8Array): string {
  const entries = readZipTexts(bytes, (name) => name === 'word/document.xml');
  const body = entries?.get('word/document.xml');
  if (!body) return '';
  return byTag(xml(body), 'w:p')
    .map((p) => byTag(p, 'w:t').map((t) => t.textContent ?? '').join(''))
    .join('\n');
}

export function pptxText(bytes: Uint8Array): string {
  const slideNumber = (name: string) => Number(/^ppt\/slides\/slide(\d+)\.xml$/.exec(name)?.[1] ?? NaN);
  const entries = readZipTexts(bytes, (name) => Number.isFinite(slideNumber(name)));
  if (!entries) return '';
  return [...entries]
    .sort(([a], [b]) => slideNumber(a) - slideNumber(b))
    .map(([, body]) => byTag(xml(body), 'a:t').map((t) => t.textContent ?? '').join(' '))
    .join('\n\n');
}

const csvCell = (value: string) => (/[",\n\r]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value);

function columnIndex(ref: string | null): number {
  const letters = /^[A-Z]+/.exec(ref ?? '')?.[0] ?? '';
  return [...letters].reduce((n, c) => n * 26 + c.charCodeAt(0) - 64, 0) - 1;
}

function sheetCsv(sheet: Document, shared: string[]): string {
  return byTag(sheet, 'row')
    .map((row) => {
      const cells: string[] = [];
      for (const cell of byTag(row, 'c')) {
        const at = columnIndex(cell.getAttribute('r'));
        const type = cell.getAttribute('t');
        const raw = byTag(cell, 'v')[0]?.textContent ?? '';
        const value = type === 's' ? (shared[Number(raw)] ?? '') : type === 'inlineStr' ? byTag(cell, 't').map((t) => t.textContent).join('') : raw;
        cells[at >= 0 ? at : cells.length] = value;
      }
      return Array.from(cells, (value) => csvCell(value ?? '')).join(',');
    })
    .join('\n');
}

export function xlsxText(bytes: Uint8Array): string {
  const entries = readZipTexts(bytes, (name) => name.startsWith('xl/'));
  const workbook = entries?.get('xl/workbook.xml');
  if (!entries || !workbook) return '';
  const shared = byTag(xml(entries.get('xl/sharedStrings.xml') ?? '<sst/>'), 'si').map((si) => byTag(si, 't').map((t) => t.textContent ?? '').join(''));
  const targets = new Map(byTag(xml(entries.get('xl/_rels/workbook.xml.rels') ?? '<r/>'), 'Relationship').map((r) => [r.getAttribute('Id'), r.getAttribute('Target') ?? '']));
  return byTag(xml(workbook), 'sheet')
    .map((sheet) => {
      const target = (targets.get(sheet.getAttribute('r:id')) ?? '').replace(/^\/?(xl\/)?/, '');
      const body = entries.get(`xl/${target}`);
      return body === undefined ? '' : `# ${sheet.getAttribute('name') ?? ''}\n${sheetCsv(xml(body), shared)}`;
    })
    .filter(Boolean)
    .join('\n\n');
}
