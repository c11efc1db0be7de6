// Files dropped on the desktop client arrive as paths with a drop position: the rules that turn
// them into files for the composer.

export const DROP_TEXT = {
  zone: '松开以添加文件',
  partlyAdded: '部分文件未添加',
} as const;

export const DROP_MAX_BYTES = 52_428_800;

const MIME_BY_EXT: Record<string, string> = {
  png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', gif: 'image/gif', webp: 'image/webp', svg: 'image/svg+xml',
  bmp: 'image/bmp', ico: 'image/x-icon', avif: 'image/avif', heic: 'image/heic',
  mp4: 'video/mp4', mov: 'video/quicktime', webm: 'video/webm', mkv: 'video/x-matroska', avi: 'video/x-msvideo', m4v: 'video/x-m4v',
  flv: 'video/x-flv', wmv: 'video/x-ms-wmv',
  mp3: 'audio/mpeg', wav: 'audio/wav', ogg: 'audio/ogg', flac: 'audio/flac', m4a: 'audio/mp4', aac: 'audio/aac', opus: 'audio/opus',
  pdf: 'application/pdf', txt: 'text/plain', md: 'text/markdown', csv: 'text/csv', json: 'application/json', html: 'text/html',
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  pptx: 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  xls: 'application/vnd.ms-excel', doc: 'application/msword', ppt: 'application/vnd.ms-powerpoint',
  ods: 'application/vnd.oasis.opendocument.spreadsheet', zip: 'application/zip',
};

/** The last segment of a dropped path (either separator), or "file". */
export const droppedName = (path: string) => path.split(/[\\/]/).filter(Boolean).pop() || 'file';

export const mimeByName = (name: string) => {
  const dot = name.lastIndexOf('.');
  return (dot > 0 && MIME_BY_EXT[name.slice(dot + 1).toLowerCase()]) || '';
};

export interface Rect {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** A point is over the zone when it lies in its rectangle and what is drawn there belongs to it. */
export const overZone = (point: { x: number; y: number }, rect: Rect, topmostInZone: boolean) =>
  topmostInZone && point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;

export const failureLine = (name: string, reason: string) => `${name}：${reason}`;
