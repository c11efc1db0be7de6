// Workbook sheets as plain tables (first 200 rows each), with tabs when there are several.
import { useEffect, useState } from 'react';
import { isWorkbookExtension, readWorkbook, type SheetModel } from '../sheets';
import { csvModel } from '../preview/csvModel';
import { extensionOf } from '../preview/kinds';

const LIMITS = { maxRows: 200, maxColumns: 100 };

function rowsOf(model: SheetModel): string[][] {
  const rows = model.rowHeights.map(() => Array.from({ length: model.columnWidths.length }, () => ''));
  for (const cell of model.cells) rows[cell.row]![cell.column] = cell.text;
  return rows;
}

export function SheetTables({ blob, name }: { blob: Blob; name: string }) {
  const [sheets, setSheets] = useState<SheetModel[] | null | 'failed'>(null);
  const [tab, setTab] = useState(0);
  useEffect(() => {
    let live = true;
    const extension = extensionOf(name);
    void blob.arrayBuffer().then(async (bytes) => {
      try {
        const read = isWorkbookExtension(extension) ? await readWorkbook(bytes, { extension, selection: 'all', limits: LIMITS }) : [csvModel(new Uint8Array(bytes), LIMITS)];
        if (live) setSheets(read);
      } catch {
        if (live) setSheets('failed');
      }
    });
    return () => {
      live = false;
    };
  }, [blob, name]);
  if (sheets === null) return <p className="text-sm text-muted-foreground">加载中…</p>;
  if (sheets === 'failed') return <p className="text-sm">无法读取表格内容</p>;
  const sheet = sheets[Math.min(tab, sheets.length - 1)];
  if (!sheet || sheet.cells.length === 0) return <p className="text-sm">该表格暂无可预览内容</p>;
  return (
    <div className="flex h-full min-h-0 flex-col">
      {sheets.length > 1 && (
        <div role="tablist" className="flex gap-1 border-b border-border">
          {sheets.map((item, index) => (
            <button key={index} role="tab" aria-selected={index === tab} type="button" onClick={() => setTab(index)} className="px-2 py-1 text-xs aria-selected:border-b-2 aria-selected:border-primary">
              {item.name}
            </button>
          ))}
        </div>
      )}
      <div className="min-h-0 flex-1 overflow-auto">
        <table className="border-collapse text-xs" data-testid="sheet-table">
          {sheet.name && (
            <caption className="sticky top-0 bg-background p-1 text-left font-medium">{sheet.name}</caption>
          )}
          <tbody>
            {rowsOf(sheet).map((row, rowIndex) => (
              <tr key={rowIndex} className={rowIndex === 0 ? 'font-semibold' : undefined}>
                {row.map((text, column) => (
                  <td key={column} className="whitespace-pre border border-border px-1.5 py-0.5">
                    {text}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}
