// Drawing the tools' results into PNGs.
import type { CropRect } from './crop';
import { drawPasses, type UpscaleAlgorithm } from './upscale';
import { drawStroke, hasPaintedPixel, maskPixels, type Stroke } from './mask';

type Source = CanvasImageSource & { width: number; height: number };

function surface(width: number, height: number): { canvas: HTMLCanvasElement; context: CanvasRenderingContext2D } {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('画布不可用');
  return { canvas, context };
}

const toPng = (canvas: HTMLCanvasElement): Promise<Blob> =>
  new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('图片编码失败'))), 'image/png'));

/** A pixel region of the picture as a PNG. */
export function regionPng(picture: Source, region: CropRect): Promise<Blob> {
  const { canvas, context } = surface(region.width, region.height);
  context.drawImage(picture, region.x, region.y, region.width, region.height, 0, 0, region.width, region.height);
  return toPng(canvas);
}

const SMOOTHING: Record<'high' | 'medium', ImageSmoothingQuality> = { high: 'high', medium: 'medium' };

export function upscalePng(picture: Source, output: { width: number; height: number }, algorithm: UpscaleAlgorithm): Promise<Blob> {
  let current: CanvasImageSource = picture;
  let canvas: HTMLCanvasElement | null = null;
  for (const pass of drawPasses(algorithm, picture, output)) {
    const next = surface(pass.width, pass.height);
    next.context.imageSmoothingEnabled = pass.smoothing !== 'off';
    if (pass.smoothing !== 'off') next.context.imageSmoothingQuality = SMOOTHING[pass.smoothing];
    next.context.drawImage(current, 0, 0, pass.width, pass.height);
    current = next.canvas;
    canvas = next.canvas;
  }
  return toPng(canvas!);
}

/** The mask of the strokes at the picture's size, or null when nothing is painted. */
export function maskPng(size: { width: number; height: number }, strokes: readonly Stroke[]): Promise<Blob> | null {
  const layer = surface(size.width, size.height);
  for (const stroke of strokes) drawStroke(layer.context, stroke, '#000');
  const painted = layer.context.getImageData(0, 0, size.width, size.height);
  if (!hasPaintedPixel(painted.data)) return null;
  const out = surface(size.width, size.height);
  out.context.putImageData(new ImageData(maskPixels(painted.data), size.width, size.height), 0, 0);
  return toPng(out.canvas);
}
