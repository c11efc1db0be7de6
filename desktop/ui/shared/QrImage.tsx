import { useEffect, useState } from 'react';

/** A QR code of `text` as an image; the encoder loads only when one is shown. */
export function QrImage({ text, size, label, testId }: { text: string; size: number; label: string; testId?: string }) {
  const [source, setSource] = useState('');
  useEffect(() => {
    let live = true;
    setSource('');
    void import('qrcode')
      .then((qr) => qr.toDataURL(text, { width: size, margin: 1 }))
      .then((url) => live && setSource(url))
      .catch(() => undefined);
    return () => {
      live = false;
    };
  }, [text, size]);
  return (
    <div className="flex items-center justify-center rounded-md bg-white p-2" style={{ width: size + 16, height: size + 16 }}>
      {source && <img src={source} width={size} height={size} alt={label} data-testid={testId} />}
    </div>
  );
}
