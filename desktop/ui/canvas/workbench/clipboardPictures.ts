// Pictures on the system clipboard for the workbenches' "剪切板".
import { isDesktop } from '../../shell/host';
import { readClipboardImage } from '../../shell/host/plugins';
import { rgbaToPng } from '../../shared/media/rgbaPng';

/** The desktop host's clipboard holds one picture; a browser may hand over several. None when nothing is readable. */
export async function readClipboardPictures(): Promise<Blob[]> {
  if (isDesktop()) {
    const picture = await readClipboardImage().then(rgbaToPng, () => null);
    return picture ? [picture] : [];
  }
  const items = await navigator.clipboard.read().catch(() => []);
  return Promise.all(items.flatMap((item) => item.types.filter((type) => type.startsWith('image/')).map((type) => item.getType(type))));
}
