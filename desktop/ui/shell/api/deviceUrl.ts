import { connection } from '../session/connection';

/**
 * Base + path, checked to stay on the device's own origin and under its base path, so that the
 * credentials sent with it can never reach another host.
 */
export function deviceUrl(path: string, base = connection.getBase()): string {
  if (!path.startsWith('/') || path.startsWith('//') || path.includes('\\')) {
    throw new Error(`无效的设备请求路径: ${path}`);
  }
  const url = `${base}${path}`;
  if (!isUnderBase(url, base)) throw new Error(`无效的设备请求路径: ${path}`);
  return url;
}

/** True when `url` has the base's origin and lies under the base's path. */
export function isUnderBase(url: string, base: string, prefix = ''): boolean {
  try {
    const target = new URL(url);
    const root = new URL(base);
    const rootPath = root.pathname.replace(/\/+$/, '');
    return target.origin === root.origin && target.pathname.startsWith(`${rootPath}${prefix}`);
  } catch {
    return false;
  }
}
