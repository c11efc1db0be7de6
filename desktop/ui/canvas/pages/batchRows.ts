// Template batch runs: one canvas per text row, submitted one after another.
import { failureText } from '../../shell/errors';

export interface BatchRow {
  /** 1-based line number among the non-blank rows. */
  number: number;
  values: Record<string, string>;
  name: string;
}

/** Rows are the non-blank lines; parts split at "|" and trimmed fill the variables in column order. */
export function batchRows(text: string, variables: readonly string[], templateTitle: string): BatchRow[] {
  const lines = text.split('\n').map((line) => line.trim()).filter(Boolean);
  return lines.map((line, index) => {
    const parts = line.split('|').map((part) => part.trim());
    const values: Record<string, string> = {};
    variables.forEach((name, column) => {
      if (parts[column]) values[name] = parts[column];
    });
    const first = variables.length ? values[variables[0]] : undefined;
    return { number: index + 1, values, name: `${templateTitle}·${first ?? index + 1}` };
  });
}

export const batchHeader = (variables: readonly string[]): string => `每行一组变量,值用 | 分隔,列顺序:${variables.join(' | ')}`;
export const batchPlaceholder = (variables: readonly string[]): string => variables.map((name) => `{${name}}`).join(' | ');

export interface BatchSteps {
  /** Creates the canvas of a row (template copy, values filled, renamed); its id. */
  create(row: BatchRow): string;
  submit(canvasId: string): Promise<unknown>;
  failed(row: BatchRow, message: string): void;
}

export const rowFailureText = (row: BatchRow, message: string): string => `第 ${row.number} 行提交失败:${message}`;
export const batchDoneText = (ok: number, rows: number): string =>
  `已提交 ${ok}/${rows} 个离线运行,设备端将按顺序执行;完成后打开对应画布查看产物`;

/** Runs the rows in order; a failed row keeps its canvas and the next one goes on. Returns the count submitted. */
export async function runBatch(rows: readonly BatchRow[], steps: BatchSteps): Promise<number> {
  let ok = 0;
  for (const row of rows) {
    try {
      await steps.submit(steps.create(row));
      ok += 1;
    } catch (error) {
      steps.failed(row, failureText(error, '未知错误'));
    }
  }
  return ok;
}
