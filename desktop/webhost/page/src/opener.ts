import { invoke } from './bridge';

/** Opens a URL with the default program (mailto:, tel:, http:, https: are in scope). */
export async function openUrl(url: string | URL, openWith?: string): Promise<void> {
  await invoke('plugin:opener|open_url', { url: String(url), with: openWith ?? null });
}

/** Opens a file or folder with its default program. */
export async function openPath(path: string, openWith?: string): Promise<void> {
  await invoke('plugin:opener|open_path', { path, with: openWith ?? null });
}

/** Shows the item selected in the file manager. */
export async function revealItemInDir(path: string): Promise<void> {
  await invoke('plugin:opener|reveal_item_in_dir', { paths: [path] });
}
