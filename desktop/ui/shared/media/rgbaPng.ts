// The desktop host's clipboard picture (raw RGBA) as a PNG blob.

/** Null when the value is no picture or no drawing context is to be had. */
export async function rgbaToPng(image: unknown): Promise<Blob | null> {
  const value = image as { width?: number; height?: number; rgba?: ArrayLike<number> } | null;
  if (!value || typeof value.width !== 'number' || typeof value.height !== 'number' || !value.rgba) return null;
  const canvas = document.createElement('canvas');
  canvas.width = value.width;
  canvas.height = value.height;
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.putImageData(new ImageData(new Uint8ClampedArray(value.rgba), value.width, value.height), 0, 0);
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}
