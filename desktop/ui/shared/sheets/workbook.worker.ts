// The worker for xlsx and xlsm: the needed package parts under the zip guard, then the compact model.
import type { SheetModel } from './model';
import type { LegacyReply, LegacyRequest } from './readLegacyWorkbook';
import { SHEET_TEXTS } from './texts';
import { readXlsxSheets, WorkbookPartsError } from './xlsxReader';

function reply({ bytes, selection, limits }: LegacyRequest): LegacyReply {
  try {
    // a long sheet's rows go out first, so the page can show them while the rest is read
    const firstRows = (sheets: SheetModel[]) => self.postMessage({ ok: true, sheets, partial: true } satisfies LegacyReply);
    return { ok: true, sheets: readXlsxSheets(new Uint8Array(bytes), selection, limits, firstRows) };
  } catch (error) {
    if (error instanceof WorkbookPartsError && error.reason !== 'corrupt' && error.reason !== 'unsupported' && error.reason !== 'no-sheet') {
      return { ok: false, error: SHEET_TEXTS.tooLarge };
    }
    console.warn('workbook unreadable', error);
    return { ok: false, error: SHEET_TEXTS.unreadable };
  }
}

self.onmessage = (event: MessageEvent<LegacyRequest>) => self.postMessage(reply(event.data));
