// An expert package's avatar image as a 128 × 128 JPEG icon: the centre square, smoothly scaled.
const MIME: Record<string, string> = { png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', webp: 'image/webp', gif: 'image/gif' };

export async function avatarIcon(avatar: { path: string; bytes: Uint8Array }): Promise<string> {
  const type = MIME[avatar.path.split('.').pop()!.toLowerCase()] ?? 'image/png';
  const bitmap = await createImageBitmap(new Blob([avatar.bytes as BlobPart], { type }));
  const side = Math.min(bitmap.width, bitmap.height);
  const canvas = document.createElement('canvas');
  canvas.width = 128;
  canvas.height = 128;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('canvas 不可用');
  context.imageSmoothingEnabled = true;
  context.imageSmoothingQuality = 'high';
  context.drawImage(bitmap, (bitmap.width - side) / 2, (bitmap.height - side) / 2, side, side, 0, 0, 128, 128);
  bitmap.close();
  return canvas.toDataURL('image/jpeg', 0.86);
}

/** The icon of an imported package: its avatar, else the front matter's emoji. */
export async function expertIcon(avatar: { path: string; bytes: Uint8Array } | null, emoji: string): Promise<string> {
  if (!avatar) return emoji;
  try {
    return await avatarIcon(avatar);
  } catch {
    return emoji;
  }
}
