export { ZIP_LIMITS, listZipEntries, readZipEntries, readZipTexts } from './zipGuard';
export type { ZipEntry, ZipError, ZipResult } from './zipGuard';
