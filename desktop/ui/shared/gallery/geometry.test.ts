// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { galleryLayout } from './geometry';

describe('gallery geometry', () => {
  it('fans collapsed cards 8 px apart with the turns in order and the add card after them', () => {
    const layout = galleryLayout(3, { expanded: false, available: 600, canAdd: true });
    expect(layout.cards).toEqual([
      { left: 0, rotate: -12 },
      { left: 8, rotate: -9 },
      { left: 16, rotate: -6 },
    ]);
    expect(layout.add).toEqual({ left: 24, rotate: 6 });
    expect([layout.width, layout.inputOffset, layout.scrolls]).toEqual([104, 132, false]);
  });

  it.each<[number, boolean, number, number, number | null, boolean]>([
    // count, can add, available width → step, add turn, scrolls
    [2, true, 600, 68, -11.61, false],
    [4, true, 200, 32, -11.61, true],
    [3, true, 200, 40, 8, false],
    [3, false, 600, 68, null, false],
  ])('spreads %d cards (add %s) in %d px with a step of %d', (count, canAdd, available, step, addTurn, scrolls) => {
    const layout = galleryLayout(count, { expanded: true, available, canAdd });
    expect(layout.cards[1]).toEqual({ left: step, rotate: 3 });
    expect(layout.add?.rotate ?? null).toBe(addTurn);
    expect(layout.scrolls).toBe(scrolls);
    expect(layout.inputOffset).toBe(layout.width + 50);
  });

  it('cycles the turns past the ninth card', () => {
    expect(galleryLayout(10, { expanded: false, available: 900, canAdd: false }).cards[9]!.rotate).toBe(-12);
  });
});
