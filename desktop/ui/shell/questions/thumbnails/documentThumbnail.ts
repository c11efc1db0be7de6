// Loaded on first use: the renderers behind it are large. Spreadsheets are not drawn here: the
// shared thumbnails read them in the sheet workers and draw them with the sheet drawing.
import type { CleanOffice } from './office';

export type ThumbnailKind = 'pdf' | 'docx' | 'pptx';
const KINDS: readonly string[] = ['pdf', 'docx', 'pptx'];

export function thumbnailKind(name: string): ThumbnailKind | null {
  const at = name.lastIndexOf('.');
  const extension = at >= 0 ? name.slice(at + 1).toLowerCase() : '';
  return KINDS.includes(extension) ? (extension as ThumbnailKind) : null;
}

export interface ThumbnailOptions {
  /** Word and slide output is drawn only after this pass; without it they get no thumbnail. */
  cleanOffice?: CleanOffice;
}

async function render(kind: ThumbnailKind, bytes: ArrayBuffer, { cleanOffice }: ThumbnailOptions): Promise<string | null> {
  switch (kind) {
    case 'pdf':
      return (await import('./pdf')).pdfThumbnail(bytes);
    default:
      return cleanOffice ? (await import('./office')).officeThumbnail(kind, bytes, cleanOffice) : null;
  }
}

/** A PNG image address of the document's first page, or null when it cannot be made. */
export async function createDocumentThumbnail(file: File, options: ThumbnailOptions = {}): Promise<string | null> {
  const kind = thumbnailKind(file.name);
  if (!kind) return null;
  try {
    // read the bytes directly: fetching blob: or data: addresses is refused by the page policy
    return await render(kind, await file.arrayBuffer(), options);
  } catch {
    return null;
  }
}
