import { beforeEach, describe, expect, it } from 'vitest';
import { defaultBrand } from '../session';
import { THEME_KEY, THEME_MANUAL_KEY, applyTheme, chooseTheme, resolveTheme } from './theme';

describe('theme precedence', () => {
  it.each([
    ['brand default wins over a stored mode', 'dark', 'light', null, false, 'dark'],
    ['a hand-chosen stored mode wins over the brand', 'dark', 'light', '1', false, 'light'],
    ['manual without a valid stored mode keeps the brand', 'dark', 'blue', '1', false, 'dark'],
    ['without a brand default the stored mode', undefined, 'dark', null, false, 'dark'],
    ['else the system preference', undefined, null, null, true, 'dark'],
    ['else light', undefined, 'x', null, false, 'light'],
  ] as const)('%s', (_, brandDefault, stored, manual, prefersDark, expected) => {
    expect(resolveTheme(brandDefault, stored, manual, prefersDark)).toBe(expected);
  });
});

describe('applying a mode', () => {
  beforeEach(() => {
    localStorage.clear();
    document.documentElement.className = '';
  });

  it('toggles the dark class, sets the brand colours and stores the mode; by hand also the manual mark', () => {
    const brand = defaultBrand();
    applyTheme('dark', brand);
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(document.documentElement.style.getPropertyValue('--brand-text')).toBe('155 209 231');
    expect(localStorage.getItem(THEME_KEY)).toBe('dark');
    expect(localStorage.getItem(THEME_MANUAL_KEY)).toBeNull();
    chooseTheme('light', brand);
    expect(document.documentElement.classList.contains('dark')).toBe(false);
    expect(localStorage.getItem(THEME_MANUAL_KEY)).toBe('1');
  });
});
