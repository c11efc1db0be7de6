export { ZIP_LIMITS, listZipEntries, listZipNames, readZipEntries, readZipTexts } from './zipGuard';
export type { ZipEntry, ZipError, ZipReadOptions, ZipResult } from './zipGuard';
