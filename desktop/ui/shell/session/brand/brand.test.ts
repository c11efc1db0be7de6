import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { hanging, installFakeFetch, json, text } from '../../api/testing/fakeFetch';
import { HOME, stubBuildSettings } from '../../api/testing/env';
import { applyBrandColors, colorText, rgbTriplet } from './brandColors';
import { mergeBrand } from './brandMerge';
import { DEFAULT_BRAND, isSwitchOn } from './brandModel';
import { resetBrandStore, useBrandStore } from './brandStore';

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  document.documentElement.className = '';
  document.documentElement.removeAttribute('style');
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
  vi.useRealTimers();
});

describe('colours', () => {
  it.each([
    ['#007AFF', '211 100% 50%'],
    ['#fff', '0 0% 100%'],
    ['#000000', '0 0% 0%'],
    ['#ff0000', '0 100% 50%'],
    ['#ff0001', '0 100% 50%'],
    ['#24734a', '149 52% 30%'],
    ['211 100% 50%', '211 100% 50%'],
    ['red', 'red'],
  ])('%s → %s', (input, expected) => {
    expect(colorText(input)).toBe(expected);
  });

  it('gives palette colours as decimal triplets', () => {
    expect(rgbTriplet('#E2F1FC')).toBe('226 241 252');
    expect(rgbTriplet('#abc')).toBe('170 187 204');
    expect(rgbTriplet('blue')).toBeNull();
  });

  it('applies the mode, palette and radius as separate properties', () => {
    const brand = mergeBrand({ theme: { primaryColor: '#ff0000' }, style: { borderRadius: 'large' } });
    applyBrandColors(brand, 'light');
    const style = document.documentElement.style;
    expect(style.getPropertyValue('--primary')).toBe('0 100% 50%');
    expect(style.getPropertyValue('--ring')).toBe('0 100% 50%');
    expect(style.getPropertyValue('--brand-primary-hover')).toBe('211 100% 44%');
    expect(style.getPropertyValue('--brand-primary-light')).toBe('199 63% 76%');
    expect(style.getPropertyValue('--brand-surface-hover')).toBe('207 232 250');
    expect(style.getPropertyValue('--radius')).toBe('0.75rem');
    document.documentElement.classList.add('dark');
    applyBrandColors(brand);
    expect(style.getPropertyValue('--primary')).toBe('211 100% 50%');
    expect(style.getPropertyValue('--brand-surface')).toBe('16 28 50');
  });
});

describe('merge', () => {
  it('keeps the default for an empty manifest', () => {
    expect(mergeBrand({})).toEqual(DEFAULT_BRAND);
  });

  it('takes what the manifest may set and validates the rest', () => {
    const brand = mergeBrand({
      code: 'other',
      layoutVariant: 'studio',
      name: '星河',
      shortName: '',
      logo: '/oem/logo.png',
      mascotHero: '',
      menus: { tasks: false },
      style: { defaultTheme: 'dark', borderRadius: 'huge' },
      theme: {
        primaryColor: '#3366ff',
        primaryHoverColor: 'url(javascript:x)',
        primaryLightColor: '#000',
        darkPrimaryColor: '#000',
        light: { brandSurface: '#112233', brandText: 'red; background:url(x)' },
      },
      sms: { signName: '星河科技' },
      ossPublicPrefix: 'https://oss/',
    });
    expect(brand.code).toBe('quillmar');
    expect(brand.layoutVariant).toBe('studio');
    expect([brand.name, brand.shortName]).toEqual(['星河', 'Quillmar AI']);
    expect(brand.branding.logoIcon).toBe('/oem/logo.png');
    expect(brand.branding.mascotHero).toBe('/brand/mascot-hero.png');
    expect(brand.menus).toEqual({ tasks: false });
    expect(brand.style).toEqual({ defaultTheme: 'dark', borderRadius: 'medium' });
    expect(brand.theme.primaryColor).toBe('225 100% 60%');
    expect(brand.theme.primaryHoverColor).toBe(DEFAULT_BRAND.theme.primaryHoverColor);
    expect(brand.theme.primaryLightColor).toBe(DEFAULT_BRAND.theme.primaryLightColor);
    expect(brand.theme.darkPrimaryColor).toBe(DEFAULT_BRAND.theme.darkPrimaryColor);
    expect(brand.theme.light.brandSurface).toBe('#112233');
    expect(brand.theme.light.brandText).toBe(DEFAULT_BRAND.theme.light.brandText);
    expect([brand.smsSignName, brand.ossPublicPrefix, brand.updateEndpoint]).toEqual(['星河科技', 'https://oss/', '']);
  });

  it.each([
    [undefined, 'x', true],
    [{}, 'x', true],
    [{ x: true }, 'x', true],
    [{ x: 0 }, 'x', true],
    [{ x: false }, 'x', false],
  ])('switch %j %s → %s', (map, key, on) => {
    expect(isSwitchOn(map, key)).toBe(on);
  });
});

describe('brand store', () => {
  const manifest = { code: 'quillmar', name: '品牌甲', theme: { primaryColor: '#3366ff' } };

  it('starts loading without a cache, then loads, caches and applies colours', async () => {
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/oem/manifest', json({ code: 0, data: manifest }));
    resetBrandStore();
    expect(useBrandStore.getState().status).toBe('loading');
    await useBrandStore.getState().load();
    expect(fake.calls[0].url).toBe(`${HOME}/api/v1/oem/manifest?code=quillmar`);
    expect(useBrandStore.getState()).toMatchObject({ status: 'ready', brand: { name: '品牌甲' } });
    expect(JSON.parse(localStorage.getItem('oem.manifest::quillmar')!)).toEqual(manifest);
    expect(document.documentElement.style.getPropertyValue('--primary')).toBe('225 100% 60%');
  });

  it.each([
    ['status', () => json({}, 500), 'OEM 配置请求失败(500)'],
    ['msg', () => json({ code: 3, msg: '品牌已停用' }), '品牌已停用'],
    ['no data', () => json({ code: 0 }), 'OEM 配置无效'],
    ['code mismatch', () => json({ code: 0, data: { code: 'other' } }), 'OEM 配置编码不匹配'],
    ['not JSON', () => text('<html>'), 'OEM 配置加载失败'],
  ])('shows the error without a cache: %s', async (_name, reply, message) => {
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/oem/manifest', reply());
    resetBrandStore();
    await useBrandStore.getState().load();
    expect(useBrandStore.getState()).toMatchObject({ status: 'error', error: message });
  });

  it('names a missing service address', async () => {
    vi.stubEnv('VITE_QM_HOME_BASE', '');
    const fake = installFakeFetch();
    resetBrandStore();
    await useBrandStore.getState().load();
    expect(useBrandStore.getState()).toMatchObject({ status: 'error', error: '未配置 OEM 服务地址' });
    expect(fake.calls).toHaveLength(0);
  });

  it('stays ready on the cached brand when the service fails', async () => {
    localStorage.setItem('oem.manifest::quillmar', JSON.stringify(manifest));
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/oem/manifest', json({}, 500));
    resetBrandStore();
    expect(useBrandStore.getState()).toMatchObject({ status: 'ready', brand: { name: '品牌甲' } });
    await useBrandStore.getState().load();
    expect(useBrandStore.getState()).toMatchObject({ status: 'ready', brand: { name: '品牌甲' } });
  });

  it('loads once for concurrent callers and times out after 6 s', async () => {
    vi.useFakeTimers();
    const fake = installFakeFetch();
    fake.on('GET', '/api/v1/oem/manifest', hanging);
    resetBrandStore();
    const first = useBrandStore.getState().load();
    const second = useBrandStore.getState().load();
    expect(second).toBe(first);
    await vi.advanceTimersByTimeAsync(5999);
    expect(useBrandStore.getState().status).toBe('loading');
    await vi.advanceTimersByTimeAsync(1);
    await first;
    expect(fake.calls).toHaveLength(1);
    expect(useBrandStore.getState()).toMatchObject({ status: 'error', error: 'OEM 配置加载失败' });
  });
});
