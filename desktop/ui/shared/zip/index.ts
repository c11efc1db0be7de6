export { CANVAS_ZIP_LIMITS, ZIP_LIMITS, listZipEntries, readZipBlobs, readZipEntries, readZipTexts } from './zipGuard';
export type { ZipEntry, ZipError, ZipLimits, ZipResult } from './zipGuard';
