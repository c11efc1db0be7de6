// Plug-in wrappers load on first use so the main script stays small.

export async function showSaveDialog(options: Record<string, unknown>): Promise<string | null> {
  const { save } = await import('@pollux/page/dialog');
  return save(options);
}

export async function showOpenDialog(options: Record<string, unknown>): Promise<unknown> {
  const { open } = await import('@pollux/page/dialog');
  return open(options);
}

export async function writeFile(path: string, bytes: Uint8Array | ArrayBuffer | number[]): Promise<void> {
  const fs = await import('@pollux/page/fs');
  // bytes cross as they are: a number-array copy of a large export costs many times its size
  await fs.writeFile(path, Array.isArray(bytes) ? Uint8Array.from(bytes) : bytes);
}

export async function readClipboardText(): Promise<string> {
  const { readText } = await import('@pollux/page/clipboard');
  return readText();
}

export async function readClipboardImage(): Promise<unknown> {
  const { readImage } = await import('@pollux/page/clipboard');
  return readImage();
}

/** Text onto the clipboard; the desktop host grants no text-write command, so both go through the page. */
export async function writeClipboardText(text: string): Promise<void> {
  await navigator.clipboard.writeText(text);
}

export async function writeClipboardImage(image: unknown): Promise<void> {
  const { writeImage } = await import('@pollux/page/clipboard');
  await writeImage(image);
}

export async function openUrl(url: string): Promise<void> {
  const opener = await import('@pollux/page/opener');
  await opener.openUrl(url);
}

export async function openPath(path: string): Promise<void> {
  const opener = await import('@pollux/page/opener');
  await opener.openPath(path);
}

export async function revealItemInDir(path: string): Promise<void> {
  const opener = await import('@pollux/page/opener');
  await opener.revealItemInDir(path);
}
