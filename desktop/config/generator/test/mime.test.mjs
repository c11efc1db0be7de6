import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mimeOf } from '../lib/mime.mjs';

const bytes = (...parts) =>
  Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p, 'latin1') : Buffer.from(p))));
const riff = (kind) => bytes('RIFF', [0, 0, 0, 0], kind);
const ftyp = (brand) => bytes([0, 0, 0, 0x18], 'ftyp', brand);

const cases = [
  // Signatures win over extensions.
  ['/a.png', bytes([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), 'image/png'],
  ['/photo.bin', bytes([0xff, 0xd8, 0xff, 0xe0]), 'image/jpeg'],
  ['/a.gif', bytes('GIF89a'), 'image/gif'],
  ['/a.webp', riff('WEBP'), 'image/webp'],
  ['/a.wav', riff('WAVE'), 'audio/wav'],
  ['/a.bmp', bytes('BM', [1, 2, 3, 4, 0, 0, 0, 0]), 'image/bmp'],
  ['/favicon.ico', bytes([0, 0, 1, 0, 1]), 'image/vnd.microsoft.icon'],
  ['/doc.pdf', bytes('%PDF-1.7'), 'application/pdf'],
  ['/a.zip', bytes('PK', [3, 4]), 'application/zip'],
  ['/a.gz', bytes([0x1f, 0x8b, 0x08]), 'application/gzip'],
  ['/f.woff', bytes('wOFF'), 'font/woff'],
  ['/f.woff2', bytes('wOF2'), 'font/woff2'],
  ['/f.ttf', bytes([0, 1, 0, 0, 0]), 'font/ttf'],
  ['/f.otf', bytes('OTTO'), 'font/otf'],
  ['/login.mp4', ftyp('isom'), 'video/mp4'],
  ['/app.mov', ftyp('qt  '), 'video/quicktime'],
  ['/v.webm', bytes([0x1a, 0x45, 0xdf, 0xa3]), 'video/webm'],
  ['/a.ogg', bytes('OggS'), 'audio/ogg'],
  ['/a.mp3', bytes('ID3', [4]), 'audio/mpeg'],
  ['/a.mp3', bytes([0xff, 0xfb, 0x90]), 'audio/mpeg'],
  ['/m.wasm', bytes([0, 0x61, 0x73, 0x6d]), 'application/wasm'],
  ['/page.txt', bytes('\n  <!DOCTYPE html>\n<html>'), 'text/html'],
  // Text that merely starts like a bitmap is not one.
  ['/BMW.txt', bytes('BMW is a car'), 'text/plain'],
  // .svg is never sniffed.
  ['/icon.svg', bytes([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), 'image/svg+xml'],
  // No signature: by extension.
  ['/assets/index.css', bytes('body{}'), 'text/css'],
  ['/data.csv', bytes('a,b'), 'text/csv'],
  ['/index.html', bytes('<p>hi</p>'), 'text/html'],
  ['/assets/index-Q8.js', bytes('export{}'), 'text/javascript'],
  ['/worker.mjs', bytes('x'), 'text/javascript'],
  ['/manifest.example.json', bytes('{}'), 'application/json'],
  ['/ld.jsonld', bytes('{}'), 'application/ld+json'],
  ['/broken.mp4', bytes('not a movie'), 'video/mp4'],
  ['/a.rtf', bytes('{\\rtf1}'), 'application/rtf'],
  ['/notes.txt', bytes('hello'), 'text/plain'],
  ['/raw.bin', bytes('x'), 'application/octet-stream'],
  ['/favicon.ico', bytes('x'), 'image/vnd.microsoft.icon'],
  // Any other extension is served as HTML; no extension as bytes.
  ['/apps/reelbox/FEATURES.md', bytes('# Features'), 'text/html'],
  ['/LICENSE', bytes('MIT'), 'application/octet-stream'],
  ['/.hidden', bytes('x'), 'application/octet-stream'],
  ['/empty.css', bytes(''), 'text/css'],
];

for (const [path, content, expected] of cases) {
  test(`${path} (${content.subarray(0, 4).toString('hex')}) is ${expected}`, () => {
    assert.equal(mimeOf(path, content), expected);
  });
}
