// How the home composer labels its attachments: a tag per file and the first two shown.
export const LIBRARY_TAG = '资源库';
export const NO_EXTENSION_TAG = '文件';
export const VISIBLE_CHIPS = 2;
export const moreLabel = (n: number) => `+${n}`;
export const moreTitle = (n: number) => `显示另外 ${n} 个附件`;

/** The upper-case extension of a local file, "文件" without one, "资源库" for a library file. */
export function chipTag(attachment: { name?: string; source?: string }): string {
  if (attachment.source && attachment.source !== 'local') return LIBRARY_TAG;
  const name = attachment.name ?? '';
  const dot = name.lastIndexOf('.');
  return dot > 0 && dot < name.length - 1 ? name.slice(dot + 1).toUpperCase() : NO_EXTENSION_TAG;
}
