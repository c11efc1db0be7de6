import { describe, expect, it } from 'vitest';
import { sheetText } from './legacySheetText';

const cell = (row: number, column: number, text: string) => ({ row, column, text, style: 0 });

describe('legacy sheet text', () => {
  it.each([
    ['a sheet with gaps and quoting', [cell(0, 0, '名称'), cell(0, 2, '3'), cell(1, 0, 'a,b'), cell(1, 1, 'say "hi"')], '# 表\n名称,,3\n"a,b","say ""hi"""'],
    ['an empty row kept as a blank line', [cell(0, 0, 'x'), cell(2, 0, 'y')], '# 表\nx\n\ny'],
    ['no cells', [], '# 表\n'],
  ])('%s', (_, cells, text) => expect(sheetText({ name: '表', cells })).toBe(text));
});
