import { useEffect, useState } from 'react';

/**
 * Whether an optional video is part of this build. The app's server answers a path it does not
 * hold with the entry page, so only a video media type counts; asking first keeps a missing file
 * from ever reaching a <video> (and the resource-error record).
 */
export async function isShippedVideo(src: string): Promise<boolean> {
  try {
    const reply = await fetch(src, { method: 'HEAD' });
    return reply.ok && (reply.headers.get('Content-Type') ?? '').toLowerCase().startsWith('video/');
  } catch {
    return false;
  }
}

/** False until the video is known to be shipped. */
export function useShippedVideo(src: string): boolean {
  const [shipped, setShipped] = useState(false);
  useEffect(() => {
    let current = true;
    setShipped(false);
    void isShippedVideo(src).then((answer) => current && setShipped(answer));
    return () => {
      current = false;
    };
  }, [src]);
  return shipped;
}
