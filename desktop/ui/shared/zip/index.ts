export { CANVAS_ZIP_LIMITS, ZIP_LIMITS, entryPieces, failure, listZipEntries, listZipNames, readZipEntries, readZipTexts } from './zipGuard';
export { readZipStream } from './zipStream';
export type { ZipEntry, ZipError, ZipLimits, ZipReadOptions, ZipResult } from './zipGuard';
export { ZipWriter } from './zipWriter';
