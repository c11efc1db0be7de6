// Paths inside the asset archive.
import { mimeExtension, sanitizeArchiveName } from '../documents/archivePaths';

export const ASSET_ARCHIVE_NAME = '我的资产.zip';
export const ASSET_INDEX = 'assets.json';

export const assetFileExtension = (mime: string, isImage: boolean): string =>
  mimeExtension(mime, false) ?? (isImage ? 'png' : 'bin');

export const assetFilePath = (storageKey: string, mime: string, isImage: boolean): string =>
  `files/${sanitizeArchiveName(storageKey)}.${assetFileExtension(mime, isImage)}`;
