// Office previews (docx, pptx) are rendered into a detached container and cleaned in place before
// they are shown: no active elements, web links only, images only as inline data, styles without
// outside addresses.
import type { Config, DOMPurify as Purifier } from 'dompurify';

const FORBIDDEN = ['script', 'iframe', 'frame', 'object', 'embed', 'form', 'input', 'base', 'meta', 'link'];
const WEB_LINK = /^(https?:|mailto:)/i;

/** `@import` and every `url(` that is not a data address are dropped from style text. */
export function cleanStyleText(css: string): string {
  return css.replace(/@import[^;]*;?/gi, '').replace(/url\(\s*(['"]?)(?!data:)[^)]*\)/gi, 'none');
}

export async function loadPurifier(): Promise<Purifier> {
  const { default: DOMPurify } = await import('dompurify');
  return DOMPurify;
}

function cleanAttributes(node: Element) {
  if (node.hasAttribute('href')) {
    const href = node.getAttribute('href') ?? '';
    if (!WEB_LINK.test(href.trim())) node.removeAttribute('href');
    else if (node.tagName === 'A') {
      node.setAttribute('target', '_blank');
      node.setAttribute('rel', 'noopener noreferrer');
    }
  }
  if (node.hasAttribute('src') && !(node.tagName === 'IMG' && /^data:image\//i.test(node.getAttribute('src')?.trim() ?? ''))) node.removeAttribute('src');
  if (node.hasAttribute('srcset')) node.removeAttribute('srcset');
  if (node.hasAttribute('style')) node.setAttribute('style', cleanStyleText(node.getAttribute('style') ?? ''));
  if (node.tagName === 'STYLE') node.textContent = cleanStyleText(node.textContent ?? '');
}

/** Cleans the container's content in place. */
export function sanitizeOffice(purifier: Purifier, container: HTMLElement): void {
  const config: Config & { IN_PLACE: true } = {
    IN_PLACE: true,
    FORBID_TAGS: FORBIDDEN,
    ADD_TAGS: ['style'],
  };
  purifier.addHook('afterSanitizeAttributes', cleanAttributes);
  try {
    purifier.sanitize(container, config);
  } finally {
    purifier.removeHook('afterSanitizeAttributes');
  }
}
