// Small media the fake device hands out: a PNG of any size and the start of an MP4 file.
import { crc32, deflateSync } from 'node:zlib';

function chunk(type, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(type, 4, 'ascii');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([Buffer.from(type, 'ascii'), body])) >>> 0, 0);
  return Buffer.concat([head, body, crc]);
}

/** An opaque grey RGBA PNG of the given size. */
export function pngOfSize(width, height) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const row = Buffer.alloc(1 + width * 4, 0x80);
  row[0] = 0;
  for (let x = 0; x < width; x++) row[1 + x * 4 + 3] = 0xff;
  const pixels = Buffer.concat(Array.from({ length: height }, () => row));
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header), chunk('IDAT', deflateSync(pixels)), chunk('IEND', Buffer.alloc(0))]);
}

export const PNG = pngOfSize(1, 1);
/** What a video's last frame is: 64 × 36. */
export const LASTFRAME_PNG = pngOfSize(64, 36);
/** An "ftyp" box: enough for a stored clip's bytes and type, not for playback. */
export const MP4 = Buffer.from('000000186674797069736f6d0000020069736f6d69736f32', 'hex');
