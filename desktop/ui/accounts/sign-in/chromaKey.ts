/** Cuts the green screen out of RGBA pixels in place: strong green turns transparent, in proportion. */
export function cutGreenScreen(pixels: Uint8ClampedArray): void {
  for (let i = 0; i < pixels.length; i += 4) {
    const green = pixels[i + 1];
    const excess = green - Math.max(pixels[i], pixels[i + 2]);
    if (green > 75 && excess > 18) pixels[i + 3] = Math.max(0, 255 - Math.min(255, excess * 14));
  }
}
