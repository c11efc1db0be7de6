// The application icon, drawn in code: a blue robot head with a dark visor and two cyan eyes
// on a transparent background. Shapes are laid out on a 32-unit square and scaled to `size`.

const colours = {
  blue: [47, 111, 228, 255],
  deepBlue: [30, 79, 176, 255],
  lightBlue: [110, 162, 255, 255],
  visor: [23, 32, 51, 255],
  cyan: [52, 231, 255, 255],
};

export const roundedRect = (x0, y0, x1, y1, r) => (x, y) => {
  const dx = Math.max(x0 + r - x, 0, x - (x1 - r));
  const dy = Math.max(y0 + r - y, 0, y - (y1 - r));
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && dx * dx + dy * dy <= r * r;
};
export const circle = (cx, cy, r) => (x, y) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;

// Topmost first.
const shapes = [
  [circle(12.5, 16.75, 2.3), colours.cyan],
  [circle(19.5, 16.75, 2.3), colours.cyan],
  [roundedRect(7.5, 12, 24.5, 21.5, 3.5), colours.visor],
  [roundedRect(12, 23.8, 20, 25.6, 0.9), colours.deepBlue],
  [roundedRect(4.5, 7, 27.5, 28, 5), colours.blue],
  [roundedRect(2, 13, 5.5, 21, 1.2), colours.deepBlue],
  [roundedRect(26.5, 13, 30, 21, 1.2), colours.deepBlue],
  [circle(16, 3.6, 2.2), colours.lightBlue],
  [roundedRect(15, 3.6, 17, 8, 0.3), colours.deepBlue],
];

const SAMPLES = 4;

/**
 * RGBA, 8 bits per channel, rows from the top; edges anti-aliased by supersampling. Shapes are
 * [contains(x, y), colour] pairs on a 32-unit square, topmost first.
 */
export function drawShapes(layers, size) {
  const colourAt = (x, y) => {
    for (const [contains, colour] of layers) if (contains(x, y)) return colour;
    return null;
  };
  const rgba = new Uint8Array(size * size * 4);
  const unit = 32 / size;
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < SAMPLES; sy++) {
        for (let sx = 0; sx < SAMPLES; sx++) {
          const colour = colourAt((px + (sx + 0.5) / SAMPLES) * unit, (py + (sy + 0.5) / SAMPLES) * unit);
          if (!colour) continue;
          for (let c = 0; c < 3; c++) sum[c] += colour[c] * colour[3];
          sum[3] += colour[3];
        }
      }
      const at = (py * size + px) * 4;
      if (sum[3] === 0) continue;
      for (let c = 0; c < 3; c++) rgba[at + c] = Math.round(sum[c] / sum[3]);
      rgba[at + 3] = Math.round(sum[3] / (SAMPLES * SAMPLES));
    }
  }
  return rgba;
}

export const robotShapes = shapes;

export const drawRobotIcon = (size = 32) => drawShapes(shapes, size);
