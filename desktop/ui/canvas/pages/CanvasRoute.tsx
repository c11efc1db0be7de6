// "/canvas": the library, or with `mode` new/recent a canvas opened (or made) as soon as the store is ready.
import { useEffect, useRef } from 'react';
import { useLocation, useSearch } from 'wouter';
import { useCanvasStore } from '../documents/canvasStore';
import { canvasPath, modeAction, openModeOf } from './library';
import { LibraryView } from './LibraryView';
import { buttonClass } from './PageDialog';

function OpeningByMode({ search }: { search: string }) {
  const [, navigate] = useLocation();
  const complete = useCanvasStore((state) => state.complete);
  const done = useRef(false);
  useEffect(() => {
    if (!complete || done.current) return;
    const store = useCanvasStore.getState();
    const action = modeAction(openModeOf(search), store.projects);
    const id = action && ('open' in action ? action.open : store.createProject(action.create));
    if (!id) return; // the read-only copy cannot make a canvas: wait for the device
    done.current = true;
    navigate(canvasPath(id, search), { replace: true });
  }, [complete, search, navigate]);
  return <p data-testid="canvas-opening" className="py-24 text-center text-sm text-muted-foreground">正在打开画布...</p>;
}

export default function CanvasRoute() {
  const [, navigate] = useLocation();
  const search = useSearch();
  const scroller = useRef<HTMLDivElement>(null);
  const mode = openModeOf(search);
  if (mode === 'new' || mode === 'recent') return <OpeningByMode search={search} />;
  return (
    <div ref={scroller} data-testid="canvas-library-page" className="h-full overflow-y-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-4 px-6 py-8">
        <div>
          <button type="button" className={buttonClass} onClick={() => navigate('/')}>
            回到主页
          </button>
        </div>
        <LibraryView scroller={scroller} heading="画布库" subheading="无限画布" />
      </div>
    </div>
  );
}
