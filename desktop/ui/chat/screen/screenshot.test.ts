import { describe, expect, it } from 'vitest';
import { backgroundOf, screenshotScale } from './screenshot';

// a chain of three elements, innermost first, with their background colours
function chain(colours: string[]) {
  const elements = colours.map(() => ({ parentElement: null as unknown })) as { parentElement: unknown }[];
  elements.forEach((element, i) => (element.parentElement = elements[i + 1] ?? null));
  const colourOf = (element: Element) => colours[elements.indexOf(element as never)];
  return { innermost: elements[0] as unknown as Element, colourOf };
}

describe('screenshot', () => {
  it.each([
    [['rgba(0, 0, 0, 0)', 'transparent', 'rgb(24, 24, 27)'], 'rgb(24, 24, 27)'],
    [['rgb(255, 0, 0)', 'rgb(0, 0, 0)', ''], 'rgb(255, 0, 0)'],
    [['rgba(0, 0, 0, 0)', 'rgba(1, 2, 3, 0.5)', ''], 'rgba(1, 2, 3, 0.5)'],
    [['', 'transparent', 'rgba(0,0,0,0)'], '#ffffff'],
  ])('the background of %j is %s', (colours, expected) => {
    const { innermost, colourOf } = chain(colours);
    expect(backgroundOf(innermost, colourOf)).toBe(expected);
  });

  it.each([
    [0.5, 1],
    [1.5, 1.5],
    [3, 2],
    [Number.NaN, 1],
  ])('device ratio %d draws at scale %d', (ratio, scale) => expect(screenshotScale(ratio)).toBe(scale));
});
