// Text contrast as the user sees it: every visible text is measured against the pixels actually
// drawn behind it (backgrounds, gradients and canvases included), taken from a screenshot of the
// page with all text made transparent.

const TEXT_ATTR = 'data-e2e-text';
const HIDE_TEXT_CSS = `*, *::before, *::after, *::placeholder {
  color: transparent !important; -webkit-text-fill-color: transparent !important;
  text-shadow: none !important; caret-color: transparent !important; transition: none !important; }`;

/** WCAG AA: 4.5 for body text, 3 for large text (24 px, or 18.66 px bold). */
export const requiredRatio = (fontPx, weight) => (fontPx >= 24 || (fontPx >= 18.66 && weight >= 700) ? 3 : 4.5);

/** Marks the visible texts and reads their colour (as sRGB), size and box. */
function collectTexts(attr) {
  const probe = document.createElement('canvas').getContext('2d', { willReadFrequently: true });
  const rgba = (css) => {
    probe.clearRect(0, 0, 1, 1);
    probe.fillStyle = '#000';
    probe.fillStyle = css;
    probe.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = probe.getImageData(0, 0, 1, 1).data;
    return [r, g, b, a / 255];
  };
  const opacityOf = (element) => {
    let opacity = 1;
    for (let e = element; e; e = e.parentElement) opacity *= Number(getComputedStyle(e).opacity);
    return opacity;
  };
  const texts = [];
  for (const element of document.body.querySelectorAll('*')) {
    const own = [...element.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim());
    if (!own.length) continue;
    // inactive controls are exempt from the contrast rule
    if (element.closest(':disabled, [aria-disabled="true"], [aria-hidden="true"], [inert]')) continue;
    const range = document.createRange();
    range.selectNodeContents(element);
    const box = range.getBoundingClientRect();
    const style = getComputedStyle(element);
    if (box.width < 1 || box.height < 1 || style.visibility !== 'visible') continue;
    if (box.right <= 0 || box.bottom <= 0 || box.left >= innerWidth || box.top >= innerHeight) continue;
    const opacity = opacityOf(element);
    if (opacity < 0.05) continue;
    const [r, g, b, a] = rgba(style.color);
    const id = String(texts.length);
    element.setAttribute(attr, id);
    texts.push({
      id,
      text: own.map((n) => n.textContent.trim()).join(' ').slice(0, 40),
      colour: [r, g, b, a * opacity],
      fontPx: parseFloat(style.fontSize),
      weight: Number(style.fontWeight) || 400,
      box: { x: Math.max(0, box.left), y: Math.max(0, box.top), width: Math.min(box.width, innerWidth), height: Math.min(box.height, innerHeight) },
    });
  }
  return texts;
}

/** The 10th and 90th percentile pixels (by luminance) of each box of the text-less screenshot. */
async function sampleBackgrounds({ png, boxes }) {
  const image = new Image();
  image.src = `data:image/png;base64,${png}`;
  await image.decode();
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(image, 0, 0);
  const light = (p) => 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  return boxes.map(({ x, y, width, height }) => {
    const w = Math.max(1, Math.floor(width));
    const h = Math.max(1, Math.floor(height));
    const data = context.getImageData(Math.floor(x), Math.floor(y), w, h).data;
    const pixels = [];
    for (let i = 0; i < data.length; i += 4) pixels.push([data[i], data[i + 1], data[i + 2]]);
    pixels.sort((p, q) => light(p) - light(q));
    return [pixels[Math.floor(pixels.length * 0.1)], pixels[Math.floor(pixels.length * 0.9)]];
  });
}

const channel = (c) => {
  const s = c / 255;
  return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
};
const luminance = ([r, g, b]) => 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);

export function contrastRatio(a, b) {
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

const over = ([r, g, b, a], background) => [r, g, b].map((c, i) => c * a + background[i] * (1 - a));

/** Every visible text whose contrast with what lies behind it is below WCAG AA. */
export async function lowContrastTexts(page) {
  const texts = await page.evaluate(collectTexts, TEXT_ATTR);
  const style = await page.addStyleTag({ content: HIDE_TEXT_CSS });
  const png = (await page.screenshot({ animations: 'disabled' })).toString('base64');
  await style.evaluate((node) => node.remove());
  await page.evaluate((attr) => document.querySelectorAll(`[${attr}]`).forEach((e) => e.removeAttribute(attr)), TEXT_ATTR);
  const backgrounds = await page.evaluate(sampleBackgrounds, { png, boxes: texts.map((t) => t.box) });
  return texts.flatMap((text, i) => {
    const ratio = Math.min(...backgrounds[i].map((background) => contrastRatio(over(text.colour, background), background)));
    const needed = requiredRatio(text.fontPx, text.weight);
    return ratio < needed ? [{ text: text.text, ratio: Number(ratio.toFixed(2)), needed }] : [];
  });
}
