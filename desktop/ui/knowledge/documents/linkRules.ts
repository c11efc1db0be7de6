// Which addresses the editor keeps. The prompts accept only a strict list; content loaded from the
// device loses only addresses that could run script, so saving never strips anything else.

const PROMPT_LINK = /^(https?:|mailto:|quillmar:)/i;
const PROMPT_IMAGE = /^(https?:|data:image\/)/i;
const SCRIPT_SCHEME = /^(javascript|vbscript):/i;

const compact = (url: string) => url.replace(/[\u0000-\u0020\u007f]/g, '');

export const isPromptLinkAllowed = (url: string) => PROMPT_LINK.test(compact(url));
export const isPromptImageAllowed = (url: string) => PROMPT_IMAGE.test(compact(url));

/** Loaded images: anything but script schemes and data addresses that are not images. */
export function isLoadedImageAllowed(src: string | null): boolean {
  if (!src) return false;
  const url = compact(src);
  if (SCRIPT_SCHEME.test(url)) return false;
  return !/^data:/i.test(url) || /^data:image\//i.test(url);
}

/** Loaded links: what the editor's own check allows, and the app's own scheme. */
export const isLoadedLinkAllowed = (url: string, defaultValidate: (url: string) => boolean) =>
  /^quillmar:/i.test(compact(url)) || defaultValidate(url);
