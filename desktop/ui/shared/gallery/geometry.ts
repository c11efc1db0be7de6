// The studio composer's fanned attachment stack: card places and turns, collapsed and spread.

export const CARD = { width: 80, height: 96 } as const;
const COLLAPSED_OFFSET = 8;
const COLLAPSED_TURNS = [-12, -9, -6, -3, 0, 3, 6, 9, 12];
const SPREAD_TURNS = [-10, 3, -8, 4];
const STEP = { min: 32, max: 68 } as const;
const EVEN_ADD_TURN = -11.61;

export interface Placed {
  left: number;
  rotate: number;
}

export interface GalleryLayout {
  cards: Placed[];
  add: Placed | null;
  width: number;
  scrolls: boolean;
  /** `--home-gallery-input-offset` in px */
  inputOffset: number;
}

export function galleryLayout(count: number, options: { expanded: boolean; available: number; canAdd: boolean }): GalleryLayout {
  const turns = options.expanded ? SPREAD_TURNS : COLLAPSED_TURNS;
  const slots = count + (options.canAdd ? 1 : 0);
  const step = options.expanded
    ? Math.min(STEP.max, Math.max(STEP.min, slots > 1 ? (options.available - CARD.width) / (slots - 1) : STEP.max))
    : COLLAPSED_OFFSET;
  const cards = Array.from({ length: count }, (_, index) => ({ left: index * step, rotate: turns[index % turns.length]! }));
  const add = options.canAdd
    ? { left: count * step, rotate: count % 2 === 0 ? EVEN_ADD_TURN : -turns[(count - 1) % turns.length]! }
    : null;
  const width = CARD.width + Math.max(0, slots - 1) * step;
  return { cards, add, width, scrolls: width > options.available, inputOffset: width + (options.expanded ? 50 : 28) };
}
