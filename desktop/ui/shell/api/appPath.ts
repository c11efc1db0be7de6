import { isUnderBase } from './deviceUrl';

// Paths that installed apps hand us go to the device with the app's token attached, so they are
// held to their prefix: no "//", backslash or encoded dot/backslash in the path part, no "." or
// ".." segment even after decoding, no control character anywhere, and the built URL must keep
// the device's origin and the expected path prefix. An encoded slash inside one segment (a
// key-value key such as "a/b") is fine.

const CONTROL = /[\u0000-\u001f\u007f]/;
const REFUSED_IN_PATH = /\/\/|\\|%2e|%5c/i;

export function isSafeAppPath(path: string): boolean {
  if (!path.startsWith('/') || CONTROL.test(path)) return false;
  const pathPart = path.split(/[?#]/, 1)[0];
  if (REFUSED_IN_PATH.test(pathPart)) return false;
  let decoded: string;
  try {
    decoded = decodeURIComponent(pathPart);
  } catch {
    return false;
  }
  if (CONTROL.test(decoded)) return false;
  return decoded.split('/').every((segment) => segment !== '.' && segment !== '..');
}

/** base + prefix + path when the path is safe and the result stays under base + `under`, else null. */
export function appUrl(base: string, prefix: string, path: string, under = `${prefix}/`): string | null {
  if (!base || !isSafeAppPath(path)) return null;
  const url = `${base}${prefix}${path}`;
  return isUnderBase(url, base, under) ? url : null;
}
