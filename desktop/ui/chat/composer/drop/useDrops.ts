// Files dropped on the composer: the browser's drag events, and the desktop client's drop events
// with paths, read through the host. While a reply runs the zone is off and drops are ignored.
import { useEffect, useRef, useState, type DragEvent, type RefObject } from 'react';
import { notices } from '../../../shell/state';
import { onFileDrop, readDroppedFile, toCssPoint, type DragDropEvent } from '../../../shell/host';
import { mimeOfName } from '../../../shared/preview/kinds';
import { DROP_MAX_BYTES, DROP_TEXT, droppedName, failureLine, overZone } from './dropRules';

async function filesFromPaths(paths: string[]): Promise<File[]> {
  const files: File[] = [];
  const failures: string[] = [];
  for (const path of paths) {
    const name = droppedName(path);
    try {
      const bytes = await readDroppedFile(path, DROP_MAX_BYTES);
      files.push(new File([bytes as BlobPart], name, { type: mimeOfName(name) }));
    } catch (error) {
      failures.push(failureLine(name, error instanceof Error ? error.message : String(error)));
    }
  }
  if (failures.length > 0) notices.info(DROP_TEXT.partlyAdded, failures.join('\n'));
  return files;
}

function isOver(zone: HTMLElement | null, position: { x: number; y: number } | undefined): boolean {
  if (!zone || !position) return false;
  // the host reports physical pixels on every platform
  const point = toCssPoint(position);
  const topmost = document.elementFromPoint(point.x, point.y);
  return overZone(point, zone.getBoundingClientRect(), !!topmost && zone.contains(topmost));
}

export function useDrops(zone: RefObject<HTMLElement | null>, running: boolean, add: (files: File[]) => unknown) {
  const [hover, setHover] = useState(false);
  const adding = useRef(add);
  adding.current = add;

  useEffect(() => {
    if (running) {
      setHover(false);
      return;
    }
    let stop: (() => void) | undefined;
    let gone = false;
    const handle = (event: DragDropEvent) => {
      const over = event.type !== 'leave' && isOver(zone.current, event.position);
      setHover(over && event.type !== 'drop');
      if (event.type === 'drop' && over && event.paths?.length) void filesFromPaths(event.paths).then((files) => files.length > 0 && adding.current(files));
    };
    void onFileDrop(handle).then((unlisten) => (gone ? unlisten() : (stop = unlisten)));
    return () => {
      gone = true;
      stop?.();
    };
  }, [zone, running]);

  const browserHandlers = {
    onDragOver(event: DragEvent) {
      if (running || !event.dataTransfer.types.includes('Files')) return;
      event.preventDefault();
      setHover(true);
    },
    onDragLeave(event: DragEvent) {
      if (!zone.current?.contains(event.relatedTarget as Node | null)) setHover(false);
    },
    onDrop(event: DragEvent) {
      setHover(false);
      if (running || event.dataTransfer.files.length === 0) return;
      event.preventDefault();
      void add(Array.from(event.dataTransfer.files));
    },
  };

  return { hover: hover && !running, browserHandlers };
}
