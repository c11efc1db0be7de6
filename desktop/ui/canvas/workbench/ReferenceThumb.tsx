// A reference picture's thumbnail: a picked file is drawn from an object URL of its own bytes
// (released with the tile), anything else from its address.
import { useObjectUrl } from '../../shared/preview/useObjectUrl';
import type { ReferencePicture } from './imageRecords';

const thumbClass = 'h-16 w-16 rounded object-cover';

export function ReferenceThumb({ picture }: { picture: ReferencePicture }) {
  const objectUrl = useObjectUrl(picture.blob ?? null);
  const src = picture.blob ? objectUrl : picture.dataUrl;
  return src ? <img src={src} alt="" className={thumbClass} /> : <span className={`${thumbClass} bg-muted`} />;
}
