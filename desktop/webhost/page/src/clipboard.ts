import { invoke } from './bridge';
import { isByteInput, toBytes, type ByteInput } from './bytes';

export interface RgbaImage {
  rgba: Uint8Array;
  width: number;
  height: number;
}

export function readText(): Promise<string> {
  return invoke<string>('plugin:clipboard-manager|read_text');
}

/** The clipboard image as RGBA pixels; images are host resources, closed after reading. */
export async function readImage(): Promise<RgbaImage> {
  const rid = await invoke<number>('plugin:clipboard-manager|read_image');
  try {
    const rgba = await invoke<ByteInput>('plugin:image|rgba', { rid });
    const size = await invoke<{ width: number; height: number }>('plugin:image|size', { rid });
    return { rgba: toBytes(rgba), width: size.width, height: size.height };
  } finally {
    void invoke('plugin:resources|close', { rid }).catch(() => {});
  }
}

/** Puts an image on the clipboard: RGBA pixels with their size, or encoded image bytes (PNG, JPEG). */
export async function writeImage(image: unknown): Promise<void> {
  const rid =
    isByteInput(image)
      ? await invoke<number>('plugin:image|from_bytes', { bytes: toBytes(image) })
      : await invoke<number>('plugin:image|new', rgbaArgs(image));
  try {
    await invoke('plugin:clipboard-manager|write_image', { image: rid });
  } finally {
    void invoke('plugin:resources|close', { rid }).catch(() => {});
  }
}

function rgbaArgs(image: unknown): Record<string, unknown> {
  const i = image as Partial<{ rgba: ByteInput; width: number; height: number }>;
  if (!i || !isByteInput(i.rgba) || typeof i.width !== 'number' || typeof i.height !== 'number') {
    throw new TypeError('writeImage needs {rgba, width, height} or encoded image bytes');
  }
  return { rgba: toBytes(i.rgba), width: i.width, height: i.height };
}
