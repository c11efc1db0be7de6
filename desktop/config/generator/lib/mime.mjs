// Media type of a table file, decided once when the table is generated.

const startsWith = (bytes, signature, at = 0) =>
  bytes.length >= at + signature.length && signature.every((b, i) => b === null || bytes[at + i] === b);
const ascii = (text) => [...text].map((c) => c.charCodeAt(0));

function sniffFtyp(bytes) {
  if (!startsWith(bytes, ascii('ftyp'), 4)) return null;
  return startsWith(bytes, ascii('qt  '), 8) ? 'video/quicktime' : 'video/mp4';
}

function sniffRiff(bytes) {
  if (!startsWith(bytes, ascii('RIFF'))) return null;
  if (startsWith(bytes, ascii('WEBP'), 8)) return 'image/webp';
  if (startsWith(bytes, ascii('WAVE'), 8)) return 'audio/wav';
  return null;
}

function sniffHtmlDoctype(bytes) {
  const head = Buffer.from(bytes.subarray(0, 64)).toString('latin1').replace(/^\uFEFF|^\xEF\xBB\xBF/, '');
  return /^\s*<!doctype html[\s>]/i.test(head) ? 'text/html' : null;
}

const signatures = [
  [[0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], 'image/png'],
  [[0xff, 0xd8, 0xff], 'image/jpeg'],
  [ascii('GIF87a'), 'image/gif'],
  [ascii('GIF89a'), 'image/gif'],
  // "BM" plus the header's four reserved zero bytes, so text starting "BM" is not taken for a bitmap.
  [[0x42, 0x4d, null, null, null, null, 0, 0, 0, 0], 'image/bmp'],
  [[0x00, 0x00, 0x01, 0x00], 'image/vnd.microsoft.icon'],
  [ascii('%PDF-'), 'application/pdf'],
  [[0x50, 0x4b, 0x03, 0x04], 'application/zip'],
  [[0x50, 0x4b, 0x05, 0x06], 'application/zip'],
  [[0x1f, 0x8b, 0x08], 'application/gzip'],
  [ascii('wOFF'), 'font/woff'],
  [ascii('wOF2'), 'font/woff2'],
  [[0x00, 0x01, 0x00, 0x00, 0x00], 'font/ttf'],
  [ascii('true'), 'font/ttf'],
  [ascii('OTTO'), 'font/otf'],
  [[0x1a, 0x45, 0xdf, 0xa3], 'video/webm'],
  [ascii('OggS'), 'audio/ogg'],
  [ascii('ID3'), 'audio/mpeg'],
  [[0xff, 0xfb], 'audio/mpeg'],
  [[0xff, 0xf3], 'audio/mpeg'],
  [[0xff, 0xf2], 'audio/mpeg'],
  [[0x00, 0x61, 0x73, 0x6d], 'application/wasm'],
];

export function sniff(bytes) {
  for (const [signature, mime] of signatures) if (startsWith(bytes, signature)) return mime;
  return sniffFtyp(bytes) ?? sniffRiff(bytes) ?? sniffHtmlDoctype(bytes);
}

const byExtension = new Map([
  ['css', 'text/css'],
  ['csv', 'text/csv'],
  ['html', 'text/html'],
  ['ico', 'image/vnd.microsoft.icon'],
  ['js', 'text/javascript'],
  ['mjs', 'text/javascript'],
  ['json', 'application/json'],
  ['jsonld', 'application/ld+json'],
  ['mp4', 'video/mp4'],
  ['rtf', 'application/rtf'],
  ['svg', 'image/svg+xml'],
  ['txt', 'text/plain'],
  ['bin', 'application/octet-stream'],
]);

function extensionOf(path) {
  const name = path.slice(path.lastIndexOf('/') + 1);
  const dot = name.lastIndexOf('.');
  return dot > 0 ? name.slice(dot + 1).toLowerCase() : null;
}

// Any extension outside the table is served as text/html (so "FEATURES.md" is text/html);
// a name without extension as application/octet-stream.
export function mimeByExtension(path) {
  const extension = extensionOf(path);
  if (extension === null) return 'application/octet-stream';
  return byExtension.get(extension) ?? 'text/html';
}

export function mimeOf(path, bytes) {
  const sniffed = extensionOf(path) === 'svg' ? null : sniff(bytes);
  return sniffed && sniffed !== 'text/plain' ? sniffed : mimeByExtension(path);
}

const alreadyCompressed = new Set([
  'image/png', 'image/jpeg', 'image/gif', 'image/webp', 'video/mp4', 'video/quicktime', 'video/webm',
  'audio/ogg', 'audio/mpeg', 'font/woff', 'font/woff2', 'application/zip', 'application/gzip',
]);

export function isAlreadyCompressed(mime) {
  return alreadyCompressed.has(mime);
}
