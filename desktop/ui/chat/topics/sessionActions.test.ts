import { describe, expect, it } from 'vitest';
import { neighbourAfterDelete } from './sessionActions';

const rows = ['a', 'b', 'c'].map((id) => ({ id }));

describe('the row after a delete', () => {
  it.each([
    ['a', 'b'],
    ['b', 'c'],
    ['c', 'b'],
    ['x', undefined],
  ])('deleting %s opens %s', (deleted, next) => expect(neighbourAfterDelete(rows, deleted)?.id).toBe(next));

  it('the only row leaves none', () => expect(neighbourAfterDelete([{ id: 'a' }], 'a')).toBeUndefined());
});
