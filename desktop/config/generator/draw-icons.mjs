// Writes the bundle's PNG icons from the drawn application icon.
import { mkdirSync, writeFileSync } from 'node:fs';
import { drawRobotIcon } from './lib/icon.mjs';
import { encodePng } from './lib/png.mjs';

const iconsDir = new URL('../icons/', import.meta.url);
mkdirSync(iconsDir, { recursive: true });
for (const [name, size] of [['32x32.png', 32], ['128x128.png', 128], ['128x128@2x.png', 256]]) {
  writeFileSync(new URL(name, iconsDir), encodePng(drawRobotIcon(size), size, size));
}
