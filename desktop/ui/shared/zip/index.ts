export { CANVAS_ZIP_LIMITS, ZIP_LIMITS, listZipEntries, readZipEntries, readZipTexts } from './zipGuard';
export { readZipStream } from './zipStream';
export type { ZipEntry, ZipError, ZipLimits, ZipResult } from './zipGuard';
