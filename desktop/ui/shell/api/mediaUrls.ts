import { path } from '../device/path';
import { connection } from '../session/connection';
import { getHubToken } from '../session/tokens';

type MediaKind = 'raw' | 'poster' | 'thumb' | 'lastframe';

/** Media elements cannot send headers, so in relay mode the hub token rides as `mc`. */
const mediaAddress = (fileId: string, kind: MediaKind) => `${connection.getBase()}${path`/api/files/${fileId}`}/${kind}`;

function mediaUrl(fileId: string, kind: MediaKind): string {
  const hub = getHubToken();
  const mc = connection.isRelay() && hub ? `?mc=${encodeURIComponent(hub)}` : '';
  return `${mediaAddress(fileId, kind)}${mc}`;
}

/** The raw address without the hub token: the form a stored message may carry. */
export const fileRawAddress = (fileId: string): string => mediaAddress(fileId, 'raw');

export const fileRawUrl = (fileId: string): string => mediaUrl(fileId, 'raw');
export const posterUrl = (fileId: string): string => mediaUrl(fileId, 'poster');
export const thumbUrl = (fileId: string): string => mediaUrl(fileId, 'thumb');
export const lastframeUrl = (fileId: string): string => mediaUrl(fileId, 'lastframe');

export function fileIdFromRawUrl(text: string): string | null {
  const match = /\/api\/files\/([^/?#]+)\/raw(?=$|[?#])/.exec(text);
  if (!match) return null;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return match[1];
  }
}

/** "file:<id>" sources become the file's raw URL; everything else passes unchanged. */
export function imgSrc(source: string): string {
  return source.startsWith('file:') ? fileRawUrl(source.slice('file:'.length)) : source;
}
