import { describe, expect, it } from 'vitest';
import { draftProblem } from './AssetEditor';
import { withinLimits } from './transfer';

describe('packing media within the archive limits', () => {
  it('skips a file over the entry limit and stops adding once the total would pass', () => {
    const files = [{ size: 5 }, { size: 11 }, { size: 4 }, { size: 2 }, { size: 1 }].map((f, i) => ({ ...f, i }));
    expect(withinLimits(files, 10, 10).map((f) => f.i)).toEqual([0, 2, 4]);
  });
});

describe('the asset editor draft', () => {
  const base = { title: 't', kind: 'text' as const, content: 'c', file: null, editing: false };
  it.each([
    [{ ...base, title: '  ' }, '请输入标题'],
    [{ ...base, content: ' ' }, '请输入文本内容'],
    [{ ...base, kind: 'image' as const }, '请选择图片文件'],
    [{ ...base, kind: 'image' as const, editing: true }, null],
    [base, null],
  ])('%#', (draft, problem) => expect(draftProblem(draft)).toBe(problem));
});
