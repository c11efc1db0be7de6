import { CAPTURE_TIMEOUT_MS, IMAGE_DECODE_LIMIT_MS, RENDER_TIMEOUT_MS, THUMBNAIL_SIZE, serialQueue, withTimeout } from './limits';

export type OfficeKind = 'docx' | 'pptx';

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

async function renderInto(kind: OfficeKind, box: HTMLElement, bytes: ArrayBuffer): Promise<void> {
  if (kind === 'docx') {
    const { renderAsync } = await import('docx-preview');
    await renderAsync(new Blob([bytes]), box, undefined, { useBase64URL: true, breakPages: true, inWrapper: false });
    return;
  }
  const { init } = await import('pptx-preview');
  await init(box, { width: SLIDE.width, height: SLIDE.height, mode: 'slide' }).preview(bytes);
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
export function officeThumbnail(kind: OfficeKind, bytes: ArrayBuffer): Promise<string> {
  return oneAtATime(async () => {
    const box = offscreenBox();
    try {
      await withTimeout(renderInto(kind, box, bytes), RENDER_TIMEOUT_MS);
      await imagesDecoded(box);
      return await withTimeout(capture(box), CAPTURE_TIMEOUT_MS);
    } finally {
      box.remove();
    }
  });
}
