export * from './model';
export {
  LEGACY_EXTENSIONS,
  LEGACY_MAX_BYTES,
  LEGACY_TIME_LIMIT_MS,
  SheetReadError,
  isLegacyExtension,
  isWorkbookExtension,
  readLegacyWorkbook,
  readWorkbook,
  warmWorkbookReader,
  type WorkbookExtension,
  type LegacyExtension,
  type LegacyReadOptions,
  type SheetSelection,
} from './readLegacyWorkbook';
export { SHEET_TEXTS } from './texts';
export { formatValue } from './numberFormat';
