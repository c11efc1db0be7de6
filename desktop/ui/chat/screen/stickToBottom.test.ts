import { describe, expect, it } from 'vitest';
import { initialStick, onScroll, type StickState } from './stickToBottom';

const at = (stuck: boolean, lastTop: number, lastHeight: number): StickState => ({ stuck, lastTop, lastHeight });

describe('stick to bottom', () => {
  it.each([
    ['within 80 px sticks', at(false, 0, 1000), { scrollTop: 420, scrollHeight: 1000, clientHeight: 500 }, true],
    ['81 px away while released stays released', at(false, 0, 1000), { scrollTop: 419, scrollHeight: 1000, clientHeight: 500 }, false],
    ['scrolling up releases', at(true, 500, 1000), { scrollTop: 300, scrollHeight: 1000, clientHeight: 500 }, false],
    ['a shrink that moves the position keeps it', at(true, 500, 1000), { scrollTop: 300, scrollHeight: 700, clientHeight: 300 }, true],
    ['growth below keeps it', at(true, 500, 1000), { scrollTop: 500, scrollHeight: 1600, clientHeight: 500 }, true],
    ['scrolling down far from the bottom while released', at(false, 100, 3000), { scrollTop: 200, scrollHeight: 3000, clientHeight: 500 }, false],
  ])('%s', (_, state, sample, stuck) => {
    const next = onScroll(state, sample);
    expect(next.stuck).toBe(stuck);
    expect(next).toMatchObject({ lastTop: sample.scrollTop, lastHeight: sample.scrollHeight });
  });

  it('starts stuck', () => expect(initialStick().stuck).toBe(true));
});
