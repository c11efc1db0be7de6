import { describe, expect, it } from 'vitest';
import { formatBeijingTime } from './beijing';

describe('formatBeijingTime', () => {
  it.each([
    ['seconds', 0, '1970-01-01 08:00:00'],
    ['milliseconds', 1_700_000_000_123, '2023-11-15 06:13:20'],
    ['a date text at Beijing midnight', '2024-02-29T16:00:00Z', '2024-03-01 00:00:00'],
    ['an empty text', '', '-'],
    ['null', null, '-'],
  ])('%s', (_name, value, shown) => {
    expect(formatBeijingTime(value)).toBe(shown);
  });
});
