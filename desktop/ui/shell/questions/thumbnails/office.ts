import { CAPTURE_TIMEOUT_MS, IMAGE_DECODE_LIMIT_MS, RENDER_TIMEOUT_MS, THUMBNAIL_SIZE, serialQueue, withTimeout } from './limits';

export type OfficeKind = 'docx' | 'pptx';

/** Cleans rendered office output in place before it is captured. */
export type CleanOffice = (root: HTMLElement) => Promise<void>;

const BOX_WIDTH = 800;
const SLIDE = { width: 720, height: 405 };

/** An off-screen white box the renderers draw into. */
function offscreenBox(): HTMLDivElement {
  const box = document.createElement('div');
  for (const [name, value] of Object.entries({
    position: 'fixed',
    left: '-10000px',
    top: '0',
    width: `${BOX_WIDTH}px`,
    background: '#ffffff',
  })) {
    box.style.setProperty(name, value);
  }
  document.body.appendChild(box);
  return box;
}

async function renderInto(kind: OfficeKind, box: HTMLElement, bytes: ArrayBuffer, clean: CleanOffice): Promise<void> {
  if (kind === 'docx') {
    const { renderAsync } = await import('docx-preview');
    // an element of a document with no browsing context fetches nothing until it is cleaned
    const detached = document.implementation.createHTMLDocument('').createElement('div');
    await renderAsync(new Blob([bytes]), detached, undefined, { useBase64URL: true, breakPages: true, inWrapper: false });
    await clean(detached);
    box.append(...[...detached.childNodes].map((node) => document.adoptNode(node)));
    return;
  }
  // the slide renderer needs layout: it draws in the box (its package was cleaned beforehand)
  const { init } = await import('pptx-preview');
  await init(box, { width: SLIDE.width, height: SLIDE.height, mode: 'slide' }).preview(bytes);
  await clean(box);
}

/** Waits for the box's pictures to decode, at most five seconds. */
async function imagesDecoded(box: HTMLElement): Promise<void> {
  const pending = [...box.querySelectorAll('img')].map((img) => img.decode().catch(() => undefined));
  await withTimeout(Promise.all(pending), IMAGE_DECODE_LIMIT_MS).catch(() => undefined);
}

async function capture(box: HTMLElement): Promise<string> {
  const { default: html2canvas } = await import('html2canvas-pro');
  const scale = Math.min(1, THUMBNAIL_SIZE / Math.max(box.scrollWidth || BOX_WIDTH, box.scrollHeight || 1));
  const canvas = await html2canvas(box, { scale, backgroundColor: '#ffffff', logging: false });
  return canvas.toDataURL('image/png');
}

const oneAtATime = serialQueue();

/** Word documents and slide decks are rendered off screen and captured, one at a time. */
export function officeThumbnail(kind: OfficeKind, bytes: ArrayBuffer, clean: CleanOffice): Promise<string> {
  return oneAtATime(async () => {
    const box = offscreenBox();
    try {
      await withTimeout(renderInto(kind, box, bytes, clean), RENDER_TIMEOUT_MS);
      await imagesDecoded(box);
      return await withTimeout(capture(box), CAPTURE_TIMEOUT_MS);
    } finally {
      box.remove();
    }
  });
}
