// "/": the area's landing with the library below it.
import { useRef } from 'react';
import { useLocation } from 'wouter';
import { useCanvasStore } from '../documents/canvasStore';
import { createNamedCanvas } from './libraryActions';
import { LibraryView } from './LibraryView';
import { buttonClass, primaryClass } from './PageDialog';

export default function Landing() {
  const [, navigate] = useLocation();
  const scroller = useRef<HTMLDivElement>(null);
  const writable = useCanvasStore((state) => state.complete && state.source === 'server');
  const start = () => {
    const id = createNamedCanvas();
    if (id) navigate(`/canvas/${encodeURIComponent(id)}`);
  };
  return (
    <div ref={scroller} data-testid="canvas-landing" className="h-full overflow-y-auto">
      <div className="mx-auto flex max-w-6xl flex-col gap-10 px-6 py-10">
        <section className="flex flex-col items-start gap-4">
          <div className="flex w-full items-start justify-between gap-4">
            <h1 className="text-3xl font-bold">无限画布</h1>
            {/* the area's settings stay reachable from its first page */}
            <button type="button" className={buttonClass} onClick={() => navigate('/config')}>
              配置与用户偏好
            </button>
          </div>
          <p className="text-base text-muted-foreground">
            在<mark className="rounded bg-primary/15 px-1 text-foreground">无限画布</mark>中生成、连接和重组
            <mark className="rounded bg-primary/15 px-1 text-foreground">图片、文字与图形</mark>，让创作从单次生成变成连续推演。
          </p>
          <div className="flex gap-2">
            <button type="button" className={primaryClass} disabled={!writable} onClick={start}>
              开始使用
            </button>
            <button type="button" className={buttonClass} onClick={() => navigate('/canvas')}>
              打开画布
            </button>
          </div>
        </section>
        <LibraryView scroller={scroller} heading="画布库" subheading="我的画布" />
      </div>
    </div>
  );
}
