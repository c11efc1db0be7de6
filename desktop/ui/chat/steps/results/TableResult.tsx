import { cellText, type Table } from './read';

export function TableResult({ table }: { table: Table }) {
  return (
    <div className="max-h-80 overflow-auto" data-result="table">
      <table className="text-xs">
        <thead>
          <tr>
            {table.columns.map((column) => (
              <th key={column} className="border-b border-zinc-200 px-2 py-1 text-left dark:border-zinc-700">
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {table.rows.map((row, index) => (
            <tr key={index}>
              {table.columns.map((column) => (
                <td key={column} className="border-b border-zinc-100 px-2 py-1 align-top dark:border-zinc-800">
                  {cellText(row[column])}
                </td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
