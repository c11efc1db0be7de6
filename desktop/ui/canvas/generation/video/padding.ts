import { blobDataUrl, dataUrlBlob } from '../../../shared/dataUrl';

const MIN_RATIO = 0.42;
const MAX_RATIO = 2.45;

/** The canvas a picture is padded to so its ratio stays within 0.42–2.45, or null when it already does. */
export function paddedSize(width: number, height: number): { width: number; height: number } | null {
  if (!(width > 0 && height > 0)) return null;
  const ratio = width / height;
  if (ratio < MIN_RATIO) return { width: Math.ceil(height * MIN_RATIO), height };
  if (ratio > MAX_RATIO) return { width, height: Math.ceil(width / MAX_RATIO) };
  return null;
}

/** A picture padded with white, centred, re-encoded as PNG; a picture within the bounds is kept. */
export async function padForPlatform(dataUrl: string): Promise<string> {
  const bitmap = await createImageBitmap(dataUrlBlob(dataUrl));
  try {
    const size = paddedSize(bitmap.width, bitmap.height);
    if (!size) return dataUrl;
    const canvas = new OffscreenCanvas(size.width, size.height);
    const context = canvas.getContext('2d');
    if (!context) return dataUrl;
    context.fillStyle = '#ffffff';
    context.fillRect(0, 0, size.width, size.height);
    context.drawImage(bitmap, Math.round((size.width - bitmap.width) / 2), Math.round((size.height - bitmap.height) / 2));
    return blobDataUrl(await canvas.convertToBlob({ type: 'image/png' }));
  } finally {
    bitmap.close();
  }
}
