// What kind of file a preview is, by MIME type first and then by extension; size texts.

export type PreviewKind = 'image' | 'audio' | 'video' | 'spreadsheet' | 'word' | 'presentation' | 'pdf' | 'text' | 'other';

/** The composer's plain-text extensions. */
export const TEXT_EXTENSIONS = 'txt md markdown mdx json tsv log yaml yml xml html js ts tsx jsx py go rs java c h cpp cc sh bash css scss ini toml sql env conf csv'.split(' ');

const BY_EXTENSION: Array<[PreviewKind, string[]]> = [
  ['image', ['png', 'jpg', 'jpeg', 'gif', 'webp', 'svg', 'bmp', 'avif', 'heic']],
  ['audio', ['mp3', 'wav', 'ogg', 'flac', 'm4a', 'aac', 'opus']],
  ['video', ['mp4', 'mov', 'avi', 'mkv', 'webm', 'flv', 'wmv', 'm4v']],
  ['spreadsheet', ['xlsx', 'xls', 'xlsm', 'xlsb', 'csv', 'ods']],
  ['word', ['docx', 'doc']],
  ['presentation', ['pptx', 'ppt']],
  ['pdf', ['pdf']],
  ['text', TEXT_EXTENSIONS.filter((extension) => extension !== 'csv')],
];

const BY_MIME: Array<[PreviewKind, (mime: string) => boolean]> = [
  ['image', (mime) => mime.startsWith('image/')],
  ['audio', (mime) => mime.startsWith('audio/')],
  ['video', (mime) => mime.startsWith('video/')],
  ['spreadsheet', (mime) => /spreadsheet|excel|csv|sheet/.test(mime)],
  ['word', (mime) => /wordprocessingml|msword|word/.test(mime)],
  ['presentation', (mime) => /presentationml|powerpoint|presentation/.test(mime)],
  ['pdf', (mime) => mime.includes('pdf')],
  ['text', (mime) => mime.startsWith('text/') || /json|xml|csv|yaml|javascript|markdown/.test(mime)],
];

export function extensionOf(name: string): string {
  const base = name.split(/[\\/]/).pop() ?? '';
  const dot = base.lastIndexOf('.');
  return dot > 0 ? base.slice(dot + 1).toLowerCase() : '';
}

export function previewKind(name: string, mime = ''): PreviewKind {
  const type = mime.toLowerCase().split(';')[0]!.trim();
  if (type) for (const [kind, test] of BY_MIME) if (test(type)) return kind;
  const extension = extensionOf(name);
  for (const [kind, extensions] of BY_EXTENSION) if (extensions.includes(extension)) return kind;
  return 'other';
}

export const MIME_BY_EXTENSION: Readonly<Record<string, string>> = {
  aac: 'audio/aac', avif: 'image/avif', avi: 'video/x-msvideo', bmp: 'image/bmp', flac: 'audio/flac', flv: 'video/x-flv',
  gif: 'image/gif', heic: 'image/heic', jpeg: 'image/jpeg', jpg: 'image/jpeg', m4a: 'audio/mp4', m4v: 'video/x-m4v',
  mkv: 'video/x-matroska', mov: 'video/quicktime', mp3: 'audio/mpeg', mp4: 'video/mp4', ogg: 'audio/ogg', opus: 'audio/ogg',
  pdf: 'application/pdf', png: 'image/png', svg: 'image/svg+xml', wav: 'audio/wav', webm: 'video/webm', webp: 'image/webp',
  wmv: 'video/x-ms-wmv',
};

export const mimeOfName = (name: string): string => MIME_BY_EXTENSION[extensionOf(name)] ?? '';

export function sizeText(size: number | null | undefined): string {
  if (typeof size !== 'number' || !Number.isFinite(size) || size < 0) return '';
  if (size < 1024) return `${size} B`;
  if (size < 1024 ** 2) return `${(size / 1024).toFixed(1)} KB`;
  if (size < 1024 ** 3) return `${(size / 1024 ** 2).toFixed(1)} MB`;
  return `${(size / 1024 ** 3).toFixed(1)} GB`;
}
