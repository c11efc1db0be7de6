import { useEffect, type RefObject } from 'react';
import { isDesktop } from '../../../shell/host';
import { readDroppedFile } from '../../../shell/host/files';
import { onFileDrop, toCssPoint } from '../../../shell/host/framework';
import { typeFromPath } from './drop';
import { addFilesAt } from './importMedia';
import type { Point } from './viewport';

/** The host takes operating-system drops itself; the page hears of them as paths and a position. */
export function useHostFileDrop(container: RefObject<HTMLElement | null>, onDrop: (paths: string[], screen: Point) => void): void {
  useEffect(() => {
    if (!isDesktop()) return;
    let stop: (() => void) | null = null;
    let closed = false;
    void onFileDrop((event) => {
      const element = container.current;
      if (event.type !== 'drop' || !event.paths?.length || !event.position || !element) return;
      const point = toCssPoint(event.position);
      const box = element.getBoundingClientRect();
      if (point.x < box.left || point.x > box.right || point.y < box.top || point.y > box.bottom) return;
      onDrop(event.paths, { x: point.x - box.left, y: point.y - box.top });
    }).then((unlisten) => {
      if (closed) unlisten();
      else stop = unlisten;
    });
    return () => {
      closed = true;
      stop?.();
    };
  }, []); // eslint-disable-line react-hooks/exhaustive-deps
}

/** Reads each dropped path and adds it like a browser drop. */
export async function addHostFiles(canvasId: string, paths: string[], origin: Point): Promise<void> {
  const files = await Promise.all(
    paths.map(async (path) => {
      const name = path.split(/[\\/]/).pop() ?? path;
      const bytes = await readDroppedFile(path).catch(() => null);
      return bytes ? { blob: new Blob([bytes as BlobPart], { type: typeFromPath(path) }), name } : null;
    }),
  );
  await addFilesAt(canvasId, files.filter((f): f is { blob: Blob; name: string } => f !== null), origin);
}
