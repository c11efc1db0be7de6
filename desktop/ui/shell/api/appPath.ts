import { isUnderBase } from './deviceUrl';

// Paths that installed apps hand us go to the device with the app's token attached, so they are
// held to their prefix: no "//" start, no backslash, no "." or ".." segment in any encoding, and
// the built URL must keep the device's origin and the expected path prefix.

function decodedSegments(path: string): string[] | null {
  const pathPart = path.split(/[?#]/, 1)[0];
  const segments: string[] = [];
  for (const raw of pathPart.split('/')) {
    try {
      segments.push(decodeURIComponent(raw));
    } catch {
      return null;
    }
  }
  return segments;
}

export function isSafeAppPath(path: string): boolean {
  if (!path.startsWith('/') || path.startsWith('//') || path.includes('\\')) return false;
  const segments = decodedSegments(path);
  if (!segments) return false;
  return segments.every((segment) => segment !== '.' && segment !== '..' && !segment.includes('\\') && !(segment.includes('/')));
}

/** base + prefix + path when the result stays under base + prefix, else null. */
export function appUrl(base: string, prefix: string, path: string): string | null {
  if (!base || !isSafeAppPath(path)) return null;
  const url = `${base}${prefix}${path}`;
  return isUnderBase(url, base, prefix) ? url : null;
}
