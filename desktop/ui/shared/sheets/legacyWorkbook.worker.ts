// The dedicated worker for xls, xlsb and ods: one request, one answer, then the page ends it.
import { readLegacySheets } from './legacyWorkbook';
import type { LegacyRequest, LegacyReply } from './readLegacyWorkbook';

self.onmessage = (event: MessageEvent<LegacyRequest>) => {
  const { bytes, extension, selection, limits } = event.data;
  let reply: LegacyReply;
  try {
    reply = { ok: true, sheets: readLegacySheets(new Uint8Array(bytes), extension, selection, limits) };
  } catch (error) {
    reply = { ok: false, error: error instanceof Error ? error.message : String(error) };
  }
  self.postMessage(reply);
};
