// The asset table of a build folder: entries in byte order of path, one Brotli stream per
// distinct content, script hashes and the inline-script hashes of every HTML page.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { findReservedPaths, listFiles } from './files.mjs';
import { brotliStream, MEDIA_QUALITY, TEXT_QUALITY } from './compress.mjs';
import { cspHash, isHtmlPath, isScriptPath, pageHashes } from './hashes.mjs';
import { isAlreadyCompressed, mimeOf } from './mime.mjs';

export class ReservedPathError extends Error {}

function readFiles(distDir, reservedPrefix) {
  const files = listFiles(distDir);
  const reserved = findReservedPaths(files.map((f) => f.path), reservedPrefix);
  if (reserved.length > 0) {
    throw new ReservedPathError(
      `the build folder holds paths under the reserved prefix ${reservedPrefix}: ${reserved.join(', ')}`,
    );
  }
  return files.map(({ path, file }) => {
    const bytes = readFileSync(file);
    return { path, bytes, digest: createHash('sha256').update(bytes).digest('hex'), mime: mimeOf(path, bytes) };
  });
}

async function compressDistinct(files, cacheDir) {
  const firstByDigest = new Map();
  for (const file of files) if (!firstByDigest.has(file.digest)) firstByDigest.set(file.digest, file);
  const distinct = [...firstByDigest.values()];
  const streams = await Promise.all(
    distinct.map((f) =>
      brotliStream(f.bytes, isAlreadyCompressed(f.mime) ? MEDIA_QUALITY : TEXT_QUALITY, f.digest, cacheDir),
    ),
  );
  const placed = new Map();
  let offset = 0;
  distinct.forEach((file, i) => {
    placed.set(file.digest, { offset, length: streams[i].length });
    offset += streams[i].length;
  });
  return { blob: Buffer.concat(streams), placed };
}

export async function buildAssetTable(distDir, { reservedPrefix = '/.ipc/', cacheDir = null } = {}) {
  const files = readFiles(distDir, reservedPrefix);
  const { blob, placed } = await compressDistinct(files, cacheDir);
  return {
    blob,
    entries: files.map(({ path, digest, mime }) => ({ path, ...placed.get(digest), mime })),
    scriptHashes: files.filter((f) => isScriptPath(f.path)).map((f) => cspHash(f.bytes)),
    pages: files
      .filter((f) => isHtmlPath(f.path))
      .map((f) => ({ path: f.path, hashes: pageHashes(f.bytes.toString('utf8')) })),
  };
}
