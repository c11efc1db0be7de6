// The worker for xlsx and xlsm: zip guard, exceljs, then the compact model.
import type { LegacyReply, LegacyRequest } from './readLegacyWorkbook';
import { SHEET_TEXTS } from './texts';
import { readZipEntries } from '../zip';

self.onmessage = async (event: MessageEvent<LegacyRequest>) => {
  const { bytes, selection, limits } = event.data;
  let reply: LegacyReply;
  // every entry is inflated once under the guard before exceljs (which inflates on its own) sees it
  const checked = readZipEntries(new Uint8Array(bytes), () => true);
  if (!checked.ok) {
    reply = { ok: false, error: checked.error === 'corrupt' || checked.error === 'unsupported' ? SHEET_TEXTS.unreadable : SHEET_TEXTS.tooLarge };
  } else {
    try {
      const [{ default: ExcelJS }, { workbookSheetModels }] = await Promise.all([import('exceljs'), import('./workbookModel')]);
      const workbook = new ExcelJS.Workbook();
      await workbook.xlsx.load(bytes);
      reply = { ok: true, sheets: workbookSheetModels(workbook, selection, limits) };
    } catch (error) {
      console.warn('workbook unreadable', error);
      reply = { ok: false, error: SHEET_TEXTS.unreadable };
    }
  }
  self.postMessage(reply);
};
