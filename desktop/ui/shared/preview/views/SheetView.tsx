// The first sheet of a workbook or a CSV file, read off the main thread (CSV is small and read here).
import { useEffect, useState } from 'react';
import { isWorkbookExtension, PREVIEW_LIMITS, readWorkbook, SheetReadError, warmWorkbookReader, type SheetModel } from '../../sheets';
import { csvModel } from '../csvModel';
import { extensionOf } from '../kinds';
import { PREVIEW_TEXTS } from '../texts';
import { SheetGrid } from './SheetGrid';

type Read = { state: 'loading' } | { state: 'failed'; text: string } | { state: 'ready'; model: SheetModel | null };

async function readSheet(blob: Blob, name: string, onFirstRows: (model: SheetModel | null) => void): Promise<SheetModel | null> {
  const extension = extensionOf(name);
  const bytes = await blob.arrayBuffer();
  if (isWorkbookExtension(extension)) {
    const options = { extension, selection: 'first' as const, limits: PREVIEW_LIMITS, onFirstRows: (sheets: SheetModel[]) => onFirstRows(sheets[0] ?? null) };
    return (await readWorkbook(bytes, options))[0] ?? null;
  }
  return csvModel(new Uint8Array(bytes), PREVIEW_LIMITS);
}

/** Starts the workbook reader while the file's bytes are still on their way. */
export function prepareSheet(name: string): void {
  const extension = extensionOf(name);
  if (isWorkbookExtension(extension)) warmWorkbookReader(extension);
}

export function SheetView({ blob, name }: { blob: Blob; name: string }) {
  const [read, setRead] = useState<Read>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    setRead({ state: 'loading' });
    const show = (model: SheetModel | null) => live && setRead({ state: 'ready', model });
    readSheet(blob, name, show).then(
      show,
      (error) => live && setRead({ state: 'failed', text: error instanceof SheetReadError ? error.message : PREVIEW_TEXTS.failed }),
    );
    return () => {
      live = false;
    };
  }, [blob, name]);
  if (read.state === 'loading') return <p className="text-sm text-muted-foreground">{PREVIEW_TEXTS.loading}</p>;
  if (read.state === 'failed') return <p className="text-sm">{read.text}</p>;
  if (!read.model || read.model.cells.length === 0) return <p className="text-sm">{PREVIEW_TEXTS.sheetEmpty}</p>;
  return (
    <div className="flex h-full min-h-0 flex-col gap-1">
      {read.model.truncated && <p className="text-xs text-muted-foreground">{PREVIEW_TEXTS.sheetLimit}</p>}
      <div className="min-h-0 flex-1">
        <SheetGrid model={read.model} />
      </div>
    </div>
  );
}
