// Draws the interface's pictures into public/: brand and portrait PNGs from the application's robot,
// and the line icons as SVG. Run after changing a drawing: node desktop/ui/art/draw-pictures.mjs
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { circle, drawShapes, robotShapes, roundedRect } from '../../config/generator/lib/icon.mjs';
import { encodePng } from '../../config/generator/lib/png.mjs';
import { ICON_SETS } from './icons.mjs';

const publicDir = fileURLToPath(new URL('../public/', import.meta.url));

function write(path, bytes) {
  const file = `${publicDir}${path}`;
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, bytes);
}

const png = (layers, size) => encodePng(drawShapes(layers, size), size, size);

// The robot shrunk into the middle of a 32-unit square, so a backdrop can show around it.
const shrunk = (layers, scale) =>
  layers.map(([contains, colour]) => [(x, y) => contains(16 + (x - 16) / scale, 16 + (y - 16) / scale), colour]);

const grey = (layers) =>
  layers.map(([contains, [r, g, b, a]]) => {
    const level = Math.round(0.3 * r + 0.59 * g + 0.11 * b);
    return [contains, [level, level, Math.min(255, level + 12), a]];
  });

const backdrop = [circle(16, 16, 15.5), [226, 241, 252, 255]];
const gold = [250, 190, 40, 255];
const crown = [
  [roundedRect(9, 3.2, 23, 6.4, 0.8), gold],
  [circle(10, 2.6, 1.6), gold],
  [circle(16, 1.9, 1.6), gold],
  [circle(22, 2.6, 1.6), gold],
];

// An upward arrow on a dark disc.
const insideUpTriangle = (x, y) => y >= 8 && y <= 17 && Math.abs(x - 16) <= (y - 8) * 0.9;
const arrowUp = [
  [insideUpTriangle, [255, 255, 255, 255]],
  [roundedRect(14, 15, 18, 24, 1), [255, 255, 255, 255]],
  [circle(16, 16, 15), [8, 19, 21, 230]],
];

const pictures = {
  'brand/logo-icon.png': png(robotShapes, 128),
  'brand/login-brand.png': png(robotShapes, 256),
  'brand/mascot-compact.png': png([...shrunk(robotShapes, 0.8), backdrop], 128),
  'brand/mascot-hero.png': png([...shrunk(robotShapes, 0.8), backdrop], 512),
  'digital-employees/boss.png': png([...crown, ...shrunk(robotShapes, 0.85)], 128),
  'assets/developer-earnings-empty-BGFvyoMx.png': png(grey(robotShapes), 240),
  'arrow-top.png': png(arrowUp, 64),
};
for (const [path, bytes] of Object.entries(pictures)) write(path, bytes);

for (const set of ICON_SETS) for (const [name, glyph] of Object.entries(set.glyphs)) write(`${set.folder}${name}.svg`, set.svg(glyph));
