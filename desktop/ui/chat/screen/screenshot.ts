// A reply drawn into a canvas and put on the clipboard: through the host's image facility in the
// desktop client, as a PNG through the browser's clipboard elsewhere.
import { isDesktop, writeClipboardImage } from '../../shell/host';

export const SCREENSHOT_TEXT = {
  button: '截图到剪贴板',
  done: '已截图到剪贴板',
  doneHint: '可直接粘贴到微信、文档等地方',
  failed: '截图失败',
  noCanvas: '截图失败：无法读取画布',
  noImage: '截图失败：无法生成图片',
} as const;

const TRANSPARENT = /^(transparent|rgba\(.*,\s*0(\.0+)?\s*\)|#0{8})$/i;

/** The background of the nearest ancestor (the element included) that has one, else white. */
export function backgroundOf(element: Element | null, colourOf: (element: Element) => string = (e) => getComputedStyle(e).backgroundColor): string {
  for (let node = element; node; node = node.parentElement) {
    const colour = colourOf(node).trim();
    if (colour && !TRANSPARENT.test(colour)) return colour;
  }
  return '#ffffff';
}

export const screenshotScale = (ratio: number) => Math.min(2, Math.max(1, Number.isFinite(ratio) ? ratio : 1));

async function render(element: HTMLElement): Promise<HTMLCanvasElement> {
  const { default: html2canvas } = await import('html2canvas-pro');
  return html2canvas(element, {
    backgroundColor: backgroundOf(element),
    scale: screenshotScale(window.devicePixelRatio),
    useCORS: true,
    logging: false,
    ignoreElements: (node: Element) => node.hasAttribute('data-snapshot-ignore'),
  });
}

async function toHostClipboard(canvas: HTMLCanvasElement): Promise<void> {
  const context = canvas.getContext('2d');
  if (!context) throw new Error(SCREENSHOT_TEXT.noCanvas);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height);
  await writeClipboardImage({ rgba: new Uint8Array(pixels.data.buffer), width: canvas.width, height: canvas.height });
}

async function toBrowserClipboard(canvas: HTMLCanvasElement): Promise<void> {
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error(SCREENSHOT_TEXT.noImage);
  await navigator.clipboard.write([new ClipboardItem({ 'image/png': blob })]);
}

export async function screenshotToClipboard(element: HTMLElement): Promise<void> {
  const canvas = await render(element);
  await (isDesktop() ? toHostClipboard(canvas) : toBrowserClipboard(canvas));
}
