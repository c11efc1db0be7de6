// A plain table of rows with one line for loading, error and empty states.
import type { ReactNode } from 'react';

export interface Column<Row> {
  key: string;
  header: ReactNode;
  cell(row: Row): ReactNode;
  /** Hover text of the cell. */
  title?(row: Row): string | undefined;
  className?: string;
}

interface DataTableProps<Row> {
  columns: readonly Column<Row>[];
  rows: readonly Row[];
  rowKey(row: Row, index: number): string;
  /** Shown instead of the rows when set: a loading, error or empty line. */
  status?: ReactNode;
  label?: string;
  testId?: string;
}

export function DataTable<Row>({ columns, rows, rowKey, status, label, testId }: DataTableProps<Row>) {
  return (
    <table aria-label={label} data-testid={testId} className="w-full border-collapse text-left text-sm">
      <thead>
        <tr className="border-b border-border text-muted-foreground">
          {columns.map((c) => (
            <th key={c.key} scope="col" className={`px-2 py-2 font-medium ${c.className ?? ''}`}>
              {c.header}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {status ? (
          <tr>
            <td colSpan={columns.length} className="px-2 py-6 text-center text-muted-foreground">
              {status}
            </td>
          </tr>
        ) : (
          rows.map((row, i) => (
            <tr key={rowKey(row, i)} className="border-b border-border/60">
              {columns.map((c) => (
                <td key={c.key} title={c.title?.(row)} className={`px-2 py-2 ${c.className ?? ''}`}>
                  {c.cell(row)}
                </td>
              ))}
            </tr>
          ))
        )}
      </tbody>
    </table>
  );
}
