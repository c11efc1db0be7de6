import { describe, expect, it } from 'vitest';
import { clockText, committedTitle, imageInfo, isMediaContent, referrerPolicyFor } from './mediaContent';

describe('node content', () => {
  it.each([
    ['data:image/png;base64,AA', true],
    ['blob:http://x/1', true],
    ['https://cdn.example/a.png', true],
    ['javascript:alert(1)', false],
    ['A description an imported script left here', false],
    ['', false],
    [42, false],
  ])('%s is media: %s', (content, media) => expect(isMediaContent(content, () => false)).toBe(media));

  it('device file URLs are media', () => expect(isMediaContent('/api/files/1/raw', () => true)).toBe(true));
  it('relay URLs get no referrer', () => {
    expect(referrerPolicyFor('https://hub/api/relay/d/api/files/1/raw?mc=abc')).toBe('no-referrer');
    expect(referrerPolicyFor('https://hub/a.png')).toBeUndefined();
  });

  it.each([
    ['  New  ', 'Old', 'New'],
    ['   ', 'Old', 'Old'],
    ['x'.repeat(80), 'Old', 'x'.repeat(64)],
  ])('title %s after %s', (draft, previous, expected) => expect(committedTitle(draft, previous)).toBe(expected));

  it('formats image info and clock', () => {
    expect(imageInfo(1200, 800, 2048)).toBe('1200 x 800 · 2.0 KB');
    expect(imageInfo(undefined, 800, 1)).toBeNull();
    expect(clockText(75.9)).toBe('1:15');
  });
});
