import { vi } from 'vitest';

export const HOME = 'http://127.0.0.1:18081';
export const HUB = 'http://127.0.0.1:18082';
export const DEVICE = 'http://127.0.0.1:18080';

/** Points the build settings at loopback fakes. */
export function stubBuildSettings(extra: Record<string, string> = {}): void {
  vi.stubEnv('VITE_QM_HOME_BASE', HOME);
  vi.stubEnv('VITE_QM_HUB_BASE', `${HUB}/`);
  vi.stubEnv('VITE_QM_DEVICE_DEV_BASE', DEVICE);
  vi.stubEnv('VITE_QM_BRAND_CODE', 'quillmar');
  for (const [key, value] of Object.entries(extra)) vi.stubEnv(key, value);
}
