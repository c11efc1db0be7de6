import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { drawRobotIcon } from '../lib/icon.mjs';
import { encodeIcns, encodeIco } from '../lib/icon-containers.mjs';
import { encodePng } from '../lib/png.mjs';

test('the PNG holds the drawn pixels', () => {
  const rgba = drawRobotIcon(32);
  const png = encodePng(rgba, 32, 32);
  assert.equal(png.toString('latin1', 12, 16), 'IHDR');
  assert.equal(png.readUInt32BE(16), 32);
  const idatLength = png.readUInt32BE(33);
  assert.equal(png.toString('latin1', 37, 41), 'IDAT');
  const rows = inflateSync(png.subarray(41, 41 + idatLength));
  assert.equal(rows.length, 32 * (32 * 4 + 1));
  assert.deepEqual(rows.subarray(16 * 129 + 1, 17 * 129), Buffer.from(rgba.subarray(16 * 128, 17 * 128)));
});

test('the .ico directory points at each PNG', () => {
  const images = [16, 256].map((size) => ({ size, png: Buffer.from(`png-${size}`) }));
  const ico = encodeIco(images);
  assert.equal(ico.readUInt16LE(4), 2);
  assert.equal(ico.readUInt8(6), 16);
  assert.equal(ico.readUInt8(22), 0); // 256 is written as 0
  const offset = ico.readUInt32LE(22 + 12);
  assert.equal(ico.toString('latin1', offset, offset + ico.readUInt32LE(22 + 8)), 'png-256');
});

test('the .icns length covers its elements', () => {
  const icns = encodeIcns([{ size: 128, png: Buffer.from('abc') }]);
  assert.equal(icns.toString('latin1', 0, 4), 'icns');
  assert.equal(icns.readUInt32BE(4), icns.length);
  assert.equal(icns.toString('latin1', 8, 12), 'ic07');
  assert.throws(() => encodeIcns([{ size: 100, png: Buffer.from('x') }]));
});
