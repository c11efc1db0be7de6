// Writes the bundle's icons from the drawn application icon.
import { mkdirSync, writeFileSync } from 'node:fs';
import { drawRobotIcon } from './lib/icon.mjs';
import { encodeIcns, encodeIco } from './lib/icon-containers.mjs';
import { encodePng } from './lib/png.mjs';

const png = (size) => ({ size, png: encodePng(drawRobotIcon(size), size, size) });
const iconsDir = new URL('../icons/', import.meta.url);
mkdirSync(iconsDir, { recursive: true });
const files = {
  '32x32.png': png(32).png,
  '128x128.png': png(128).png,
  '128x128@2x.png': png(256).png,
  'icon.ico': encodeIco([16, 32, 48, 256].map(png)),
  'icon.icns': encodeIcns([16, 32, 128, 256, 512].map(png)),
};
for (const [name, bytes] of Object.entries(files)) writeFileSync(new URL(name, iconsDir), bytes);
