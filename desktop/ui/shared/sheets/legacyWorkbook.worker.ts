// The dedicated worker for xls, xlsb and ods: one request, one answer, then the page ends it.
import { readLegacySheets, WorkbookRefused, type LegacyExtension } from './legacyWorkbook';
import type { LegacyRequest, LegacyReply } from './readLegacyWorkbook';
import { SHEET_TEXTS } from './texts';

self.onmessage = (event: MessageEvent<LegacyRequest>) => {
  const { bytes, extension, selection, limits } = event.data;
  let reply: LegacyReply;
  try {
    reply = { ok: true, sheets: readLegacySheets(new Uint8Array(bytes), extension as LegacyExtension, selection, limits) };
  } catch (error) {
    // the parser's own messages mean nothing to a user
    if (!(error instanceof WorkbookRefused)) console.warn('legacy workbook unreadable', error);
    reply = { ok: false, error: error instanceof WorkbookRefused ? error.message : SHEET_TEXTS.unreadable };
  }
  self.postMessage(reply);
};
