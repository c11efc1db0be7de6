// One Brotli stream per distinct content, kept in a cache folder named by content digest.
import { constants, brotliCompress } from 'node:zlib';
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';

const compress = promisify(brotliCompress);

// Text gets the best ratio; media that is compressed already gains little from more effort.
export const TEXT_QUALITY = 11;
export const MEDIA_QUALITY = 2;

export async function brotliStream(bytes, quality, digest, cacheDir) {
  const cached = cacheDir && join(cacheDir, `${digest}.q${quality}.br`);
  if (cached && existsSync(cached)) return readFileSync(cached);
  const stream = await compress(bytes, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: quality,
      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
  if (cached) {
    mkdirSync(cacheDir, { recursive: true });
    writeFileSync(`${cached}.tmp`, stream);
    renameSync(`${cached}.tmp`, cached);
  }
  return stream;
}
