// Document thumbnails for attachments: office packages pass the zip guard first, and every
// spreadsheet is read by the sheet workers (never by a parser on the page).
import { drawSheetPreview, SHEET_CANVAS, type SheetPreview } from '../../shell/questions/thumbnails/sheetDrawing';
import { csvModel } from '../preview/csvModel';
import { extensionOf } from '../preview/kinds';
import { cleanOfficePackage } from '../preview/officePackage';
import { loadPurifier, sanitizeOffice } from '../preview/sanitize';
import { isWorkbookExtension, readWorkbook, type SheetModel } from '../sheets';
import type { ThumbnailOptions } from '../../shell/questions/thumbnails/documentThumbnail';

export const THUMBNAIL_EXTENSIONS = ['pdf', 'xlsx', 'xls', 'xlsm', 'xlsb', 'ods', 'csv', 'docx', 'pptx'];
const SHEET_ROWS = { maxRows: 18, maxColumns: 12 };

export interface ThumbnailDeps {
  createDocumentThumbnail: (file: File, options: ThumbnailOptions) => Promise<string | null>;
  drawSheet: (preview: SheetPreview) => string | null;
  readSheet: (bytes: ArrayBuffer, extension: string) => Promise<SheetModel | null>;
}

function drawOnCanvas(preview: SheetPreview): string | null {
  const canvas = document.createElement('canvas');
  canvas.width = SHEET_CANVAS.width;
  canvas.height = SHEET_CANVAS.height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  drawSheetPreview(context, preview);
  return canvas.toDataURL('image/png');
}

async function readFirstSheet(bytes: ArrayBuffer, extension: string): Promise<SheetModel | null> {
  if (isWorkbookExtension(extension)) return (await readWorkbook(bytes, { extension, selection: 'first', limits: SHEET_ROWS }))[0] ?? null;
  return csvModel(new Uint8Array(bytes), SHEET_ROWS);
}

async function loadDefaults(): Promise<ThumbnailDeps> {
  const { createDocumentThumbnail } = await import('../../shell/questions/thumbnails/documentThumbnail');
  return { createDocumentThumbnail, drawSheet: drawOnCanvas, readSheet: readFirstSheet };
}

export function sheetPreview(model: SheetModel): SheetPreview {
  const texts = new Map(model.cells.map((cell) => [`${cell.row + 1}:${cell.column + 1}`, cell.text]));
  return { name: model.name, usedColumns: model.columnWidths.length, usedRows: model.rowHeights.length, cell: (row, column) => texts.get(`${row}:${column}`) ?? '' };
}

// the same pass as the preview dialog's, before anything is captured
const cleanOffice = async (root: HTMLElement) => sanitizeOffice(await loadPurifier(), root);

/** An image address of the document's first page; null when there is none (the caller shows a tile). */
export async function documentThumbnail(file: File, deps?: ThumbnailDeps): Promise<string | null> {
  const extension = extensionOf(file.name);
  if (!THUMBNAIL_EXTENSIONS.includes(extension)) return null;
  try {
    const use = deps ?? (await loadDefaults());
    if (extension === 'pdf') return await use.createDocumentThumbnail(file, {});
    const bytes = await file.arrayBuffer();
    if (extension === 'docx' || extension === 'pptx') {
      // the zip guard, and no outside targets or markup-like slide text reach the renderer
      const cleaned = cleanOfficePackage(new Uint8Array(bytes));
      if (!cleaned.ok) return null;
      return await use.createDocumentThumbnail(new File([cleaned.value as BlobPart], file.name), { cleanOffice });
    }
    const model = await use.readSheet(bytes, extension);
    return model ? use.drawSheet(sheetPreview(model)) : null;
  } catch {
    return null;
  }
}
