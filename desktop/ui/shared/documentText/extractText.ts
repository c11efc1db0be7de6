// The text a document contributes to a turn. Extraction runs one file at a time, so the page is
// never held up by more than one document.
import { extensionOf, TEXT_EXTENSIONS } from '../preview/kinds';
import { isLegacyExtension } from '../sheets/readLegacyWorkbook';

export const CONTEXT_MAX_CHARS = 30_000;

const PLAIN_MIME = ['json', 'xml', 'csv', 'yaml', 'javascript', 'markdown'];

type Extractor = (bytes: Uint8Array) => string | Promise<string>;

function extractorFor(name: string, mime: string): Extractor | undefined {
  const ext = extensionOf(name);
  const office = () => import('./documentText');
  if (ext === 'docx' || mime.includes('wordprocessingml')) return async (b) => (await office()).docxText(b);
  if (ext === 'pptx' || mime.includes('presentationml')) return async (b) => (await office()).pptxText(b);
  if (ext === 'xlsx' || ext === 'xlsm' || mime.includes('spreadsheetml')) return async (b) => (await office()).xlsxText(b);
  if (isLegacyExtension(ext)) return async (b) => (await import('./legacySheetText')).legacySheetText(b, ext);
  // office MIME types carry "xml" too: they are matched first
  if (TEXT_EXTENSIONS.includes(ext) || mime.startsWith('text/') || PLAIN_MIME.some((part) => mime.includes(part))) return (b) => new TextDecoder().decode(b);
  return undefined;
}

/** Control characters (but tab and line breaks) become spaces, CRLF becomes LF, ends trimmed. */
export const cleanText = (text: string) =>
  text
    .replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f\u007f]/g, ' ')
    .replace(/\r\n/g, '\n')
    .trim();

let queue: Promise<unknown> = Promise.resolve();

export function extractText(name: string, mime: string, bytes: Uint8Array): Promise<string> {
  const extractor = extractorFor(name, mime);
  if (!extractor) return Promise.resolve('');
  const run = queue.then(async () => cleanText(await extractor(bytes)));
  queue = run.catch(() => undefined);
  return run.catch(() => '');
}

export interface FileContext {
  id: string;
  name: string;
  mime: string;
  size: number;
  text: string;
  truncated: boolean;
}

export const fileContext = (id: string, file: { name: string; mime: string; size: number }, text: string): FileContext => ({
  id,
  ...file,
  text: text.slice(0, CONTEXT_MAX_CHARS),
  truncated: text.length > CONTEXT_MAX_CHARS,
});
