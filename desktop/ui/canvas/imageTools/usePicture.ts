import { useEffect, useState } from 'react';
import type { CanvasNode } from '../documents/types';
import { loadPicture, type LoadedPicture } from './picture';

/** The node's picture while the dialog is open; released when it closes or the picture changes. */
export function usePicture(node: CanvasNode | undefined): { picture: LoadedPicture | null; error: string | null } {
  const [state, setState] = useState<{ picture: LoadedPicture | null; error: string | null }>({ picture: null, error: null });
  const reference = node ? `${node.metadata.storageKey ?? ''}|${node.metadata.content ?? ''}` : '';
  useEffect(() => {
    if (!node) return;
    const abort = new AbortController();
    let loaded: LoadedPicture | null = null;
    setState({ picture: null, error: null });
    loadPicture(node, abort.signal).then(
      (picture) => {
        if (abort.signal.aborted) return picture.release();
        loaded = picture;
        setState({ picture, error: null });
      },
      (error: Error) => !abort.signal.aborted && setState({ picture: null, error: error.message }),
    );
    return () => {
      abort.abort();
      loaded?.release();
    };
    // The picture reloads only when the node's picture changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [reference]);
  return state;
}
