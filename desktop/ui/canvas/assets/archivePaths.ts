// Paths inside the asset archive.
import { sanitizeArchiveName } from '../documents/archivePaths';

export const ASSET_ARCHIVE_NAME = '我的资产.zip';
export const ASSET_INDEX = 'assets.json';

const EXTENSIONS: Array<[RegExp, string]> = [
  [/png/, 'png'],
  [/jpe?g/, 'jpg'],
  [/webp/, 'webp'],
  [/gif/, 'gif'],
  [/mp4/, 'mp4'],
  [/webm/, 'webm'],
];

export function assetFileExtension(mime: string, isImage: boolean): string {
  const found = EXTENSIONS.find(([pattern]) => pattern.test(mime.toLowerCase()));
  return found ? found[1] : isImage ? 'png' : 'bin';
}

export const assetFilePath = (storageKey: string, mime: string, isImage: boolean): string =>
  `files/${sanitizeArchiveName(storageKey)}.${assetFileExtension(mime, isImage)}`;
