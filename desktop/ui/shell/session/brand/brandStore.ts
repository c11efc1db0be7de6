import { create } from 'zustand';
import { brandCode, homeBase } from '../buildSettings';
import { readStored, writeStored } from '../storage';
import { applyBrandColors } from './brandColors';
import { mergeBrand } from './brandMerge';
import { type Brand, defaultBrand } from './brandModel';

export const BRAND_LOAD_TIMEOUT_MS = 6000;
export const brandCacheKey = (): string => `oem.manifest::${brandCode()}`;

export type BrandStatus = 'loading' | 'ready' | 'error';

interface BrandState {
  brand: Brand;
  status: BrandStatus;
  error: string;
  load: (timeoutMs?: number) => Promise<void>;
}

function readCachedManifest(): unknown {
  const text = readStored(brandCacheKey());
  if (!text) return undefined;
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/** A load failure with the text the brand error screen shows. */
class BrandLoadError extends Error {}

async function fetchManifest(timeoutMs: number): Promise<unknown> {
  const base = homeBase();
  if (!base) throw new BrandLoadError('未配置 OEM 服务地址');
  const code = brandCode();
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const reply = await fetch(`${base}/api/v1/oem/manifest?code=${encodeURIComponent(code)}`, { signal: controller.signal });
    if (!reply.ok) throw new BrandLoadError(`OEM 配置请求失败(${reply.status})`);
    const body = (await reply.json()) as { code?: unknown; msg?: unknown; data?: unknown };
    if (body?.code !== 0 || typeof body.data !== 'object' || body.data === null) {
      throw new BrandLoadError(typeof body?.msg === 'string' && body.msg ? body.msg : 'OEM 配置无效');
    }
    const manifestCode = (body.data as { code?: unknown }).code;
    if (manifestCode !== undefined && manifestCode !== code) throw new BrandLoadError('OEM 配置编码不匹配');
    return body.data;
  } catch (error) {
    throw error instanceof BrandLoadError ? error : new BrandLoadError('OEM 配置加载失败');
  } finally {
    clearTimeout(timer);
  }
}

function initialState(): Pick<BrandState, 'brand' | 'status' | 'error'> {
  const cached = readCachedManifest();
  return cached === undefined
    ? { brand: defaultBrand(), status: 'loading', error: '' }
    : { brand: mergeBrand(cached), status: 'ready', error: '' };
}

let running: Promise<void> | null = null;

export const useBrandStore = create<BrandState>()((set) => ({
  ...initialState(),
  load: (timeoutMs = BRAND_LOAD_TIMEOUT_MS) => {
    running ??= (async () => {
      try {
        const manifest = await fetchManifest(timeoutMs);
        writeStored(brandCacheKey(), JSON.stringify(manifest));
        const brand = mergeBrand(manifest);
        set({ brand, status: 'ready', error: '' });
        applyBrandColors(brand);
      } catch (error) {
        const message = (error as Error).message;
        if (readCachedManifest() === undefined) set({ status: 'error', error: message });
        else set({ status: 'ready', error: message });
      } finally {
        running = null;
      }
    })();
    return running;
  },
}));

/** Re-reads the cache (start of a page, and tests). */
export function resetBrandStore(): void {
  running = null;
  useBrandStore.setState(initialState());
}
