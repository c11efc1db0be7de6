import { describe, expect, it } from 'vitest';
import { chooseSection, offeredSections } from './sections';

describe('settings sections', () => {
  it.each([
    [{}, {}, ['appearance', 'account', 'recharge', 'orders', 'services', 'about']],
    [{ recharge: false }, {}, ['appearance', 'account', 'orders', 'services', 'about']],
    [{}, { orders: false, recharge: false }, ['appearance', 'account', 'services', 'about']],
    [{ appearance: false, about: false }, { recharge: true }, ['account', 'recharge', 'orders', 'services']],
  ])('menu %j with features %j offers %j', (settingsMenu, features, expected) => {
    expect(offeredSections({ settingsMenu, features })).toEqual(expected);
  });

  const all = offeredSections({ settingsMenu: {}, features: {} });
  it.each([
    [null, all, 'appearance'],
    ['recharge', all, 'recharge'],
    ['update', all, 'about'],
    ['nonsense', all, 'appearance'],
    ['recharge', ['account', 'about'], 'account'],
    [null, ['services', 'about'], 'services'],
    ['about', [], null],
  ] as const)('%s among %j opens %s', (requested, offered, expected) => {
    expect(chooseSection(requested, offered)).toBe(expected);
  });
});
