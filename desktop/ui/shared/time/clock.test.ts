import { describe, expect, it } from 'vitest';
import { beijingClock } from './beijing';

describe('Beijing clock', () => {
  it.each([
    ['2026-01-01T16:05:00Z', '00:05'],
    ['2026-01-01T03:30:00Z', '11:30'],
    ['not a time', ''],
  ])('%s → %s', (time, text) => expect(beijingClock(time)).toBe(text));
});
