// Reads and writes the tar.gz packages in tests.
import { gunzipSync, gzipSync } from 'node:zlib';

export function listTarGz(buffer) {
  const tar = gunzipSync(buffer);
  const entries = [];
  let pos = 0;
  let paxPath;
  while (pos + 512 <= tar.length) {
    const h = tar.subarray(pos, pos + 512);
    if (h.every((b) => b === 0)) break;
    const str = (o, n) => {
      const s = h.subarray(o, o + n);
      const z = s.indexOf(0);
      return s.subarray(0, z < 0 ? n : z).toString('utf8');
    };
    const oct = (o, n) => parseInt(str(o, n).trim() || '0', 8);
    const size = oct(124, 12);
    const type = String.fromCharCode(h[156]);
    const data = tar.subarray(pos + 512, pos + 512 + size);
    pos += 512 + Math.ceil(size / 512) * 512;
    if (type === 'x') {
      paxPath = /(?:^|\n)\d+ path=([^\n]*)\n/.exec(data.toString('utf8'))?.[1];
      continue;
    }
    let name = str(0, 100);
    const prefix = str(345, 155);
    if (prefix) name = `${prefix}/${name}`;
    if (paxPath !== undefined) name = paxPath;
    paxPath = undefined;
    entries.push({
      name,
      type,
      mode: oct(100, 8),
      uid: oct(108, 8),
      gid: oct(116, 8),
      size,
      mtime: oct(136, 12),
      magic: h.subarray(257, 263).toString('latin1'),
      version: h.subarray(263, 265).toString('latin1'),
      uname: str(265, 32),
      gname: str(297, 32),
      data,
    });
  }
  return entries;
}

// A tar.gz of the given files (name -> text), written the way other tools do it.
export function makeTarGz(files) {
  const blocks = [];
  for (const [name, text] of Object.entries(files)) {
    const data = Buffer.from(text);
    const h = Buffer.alloc(512);
    h.write(name, 0, 100, 'utf8');
    h.write('0000644\0', 100);
    h.write('0000000\0', 108);
    h.write('0000000\0', 116);
    h.write(data.length.toString(8).padStart(11, '0') + '\0', 124);
    h.write('00000000000\0', 136);
    h.write('0', 156);
    h.write('ustar\0' + '00', 257, 'latin1');
    h.fill(' ', 148, 156);
    let sum = 0;
    for (const b of h) sum += b;
    h.write(sum.toString(8).padStart(6, '0') + '\0 ', 148, 'latin1');
    blocks.push(h, data, Buffer.alloc((512 - (data.length % 512)) % 512));
  }
  blocks.push(Buffer.alloc(1024));
  return gzipSync(Buffer.concat(blocks));
}
