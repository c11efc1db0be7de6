// A file made in the page (an export) handed to the user. The desktop web view saves no downloads
// itself, so inside the desktop host the file goes to the Downloads folder; a browser downloads it.
import { isDesktop, saveToDownloads } from '../../shell/host';

function browserDownload(name: string, blob: Blob): void {
  const url = URL.createObjectURL(blob);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export async function downloadGenerated(name: string, text: string, mime: string): Promise<void> {
  if (isDesktop()) {
    await saveToDownloads(name, new TextEncoder().encode(text));
    return;
  }
  browserDownload(name, new Blob([text], { type: mime }));
}
