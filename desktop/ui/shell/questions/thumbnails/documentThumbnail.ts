// Loaded on first use: the renderers behind it are large.

export type ThumbnailKind = 'pdf' | 'xls' | 'xlsx' | 'docx' | 'pptx';
const KINDS: readonly string[] = ['pdf', 'xls', 'xlsx', 'docx', 'pptx'];

export function thumbnailKind(name: string): ThumbnailKind | null {
  const at = name.lastIndexOf('.');
  const extension = at >= 0 ? name.slice(at + 1).toLowerCase() : '';
  return KINDS.includes(extension) ? (extension as ThumbnailKind) : null;
}

async function render(kind: ThumbnailKind, bytes: ArrayBuffer): Promise<string | null> {
  switch (kind) {
    case 'pdf':
      return (await import('./pdf')).pdfThumbnail(bytes);
    case 'xls':
    case 'xlsx':
      return (await import('./spreadsheet')).spreadsheetThumbnail(bytes);
    default:
      return (await import('./office')).officeThumbnail(kind, bytes);
  }
}

/** A PNG image address of the document's first page, or null when it cannot be made. */
export async function createDocumentThumbnail(file: File): Promise<string | null> {
  const kind = thumbnailKind(file.name);
  if (!kind) return null;
  try {
    // read the bytes directly: fetching blob: or data: addresses is refused by the page policy
    return await render(kind, await file.arrayBuffer());
  } catch {
    return null;
  }
}
