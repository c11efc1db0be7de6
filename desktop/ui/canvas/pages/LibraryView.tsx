// The canvas library: header actions, load states, the card grid and the templates.
import { useMemo, useRef, useState, type RefObject } from 'react';
import { useLocation, useSearch } from 'wouter';
import { loadCanvasStore, useCanvasStore } from '../documents/canvasStore';
import { exportCanvases, importCanvasArchive } from '../documents/archiveActions';
import { CanvasCard } from './CanvasCard';
import { canvasPath, newestFirst } from './library';
import { confirmDelete, createNamedCanvas } from './libraryActions';
import { buttonClass, primaryClass } from './PageDialog';
import { TemplateSection } from './TemplateSection';
import { VirtualGrid } from './VirtualGrid';

interface Props {
  scroller: RefObject<HTMLElement | null>;
  heading: string;
  subheading: string;
}

function NewCanvasButton({ disabled, primary }: { disabled: boolean; primary?: boolean }) {
  const [, navigate] = useLocation();
  const search = useSearch();
  const create = () => {
    const id = createNamedCanvas();
    if (id) navigate(canvasPath(id, search));
  };
  return (
    <button type="button" className={primary ? primaryClass : buttonClass} disabled={disabled} onClick={create}>
      新建画布
    </button>
  );
}

function ImportButton({ disabled }: { disabled: boolean }) {
  const input = useRef<HTMLInputElement>(null);
  return (
    <>
      <button type="button" className={buttonClass} disabled={disabled} onClick={() => input.current?.click()}>
        导入画布
      </button>
      <input
        ref={input}
        type="file"
        hidden
        data-testid="canvas-import-input"
        accept="application/zip,.zip"
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) void importCanvasArchive(file);
        }}
      />
    </>
  );
}

function LoadFailed() {
  return (
    <div data-testid="canvas-library-error" className="flex flex-col items-center gap-2 py-12 text-center">
      <h3 className="font-semibold">画布库连接失败</h3>
      <p className="max-w-lg text-sm text-muted-foreground">未能连接到设备（设备未连接或未登录）。请确认已登录并连上设备后重试；正在每 3 秒自动重试。</p>
      <button type="button" className={buttonClass} onClick={() => void loadCanvasStore()}>
        重试
      </button>
    </div>
  );
}

export function LibraryView({ scroller, heading, subheading }: Props) {
  const [, navigate] = useLocation();
  const search = useSearch();
  const { hydrated, complete, loadError, source, projects } = useCanvasStore();
  const sorted = useMemo(() => newestFirst(projects), [projects]);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());
  const [renaming, setRenaming] = useState<string | null>(null);
  // counts and bulk actions wait for the whole list; the first cards open at once
  const writable = complete && source === 'server';
  const chosen = projects.filter((project) => selected.has(project.id)).map((project) => project.id);

  const select = (id: string, on: boolean) => {
    const next = new Set(selected);
    if (on) next.add(id);
    else next.delete(id);
    setSelected(next);
  };
  const remove = async (ids: string[]) => {
    if (await confirmDelete(ids)) setSelected(new Set([...selected].filter((id) => !ids.includes(id))));
  };
  const open = (id: string) => navigate(canvasPath(id, search));

  return (
    <section data-testid="canvas-library" className="flex flex-col gap-4">
      <header className="flex flex-wrap items-end justify-between gap-3">
        <div>
          <h2 className="text-lg font-semibold">{heading}</h2>
          <p className="text-sm text-muted-foreground">{subheading}</p>
        </div>
        <div className="flex flex-wrap gap-2">
          {chosen.length > 0 && (
            <>
              <button type="button" className={buttonClass} disabled={!hydrated} onClick={() => void exportCanvases(chosen)}>
                导出选中
              </button>
              <button type="button" className={buttonClass} disabled={!writable} onClick={() => void remove(chosen)}>
                删除选中
              </button>
            </>
          )}
          {projects.length > 0 && (
            <button type="button" className={buttonClass} disabled={!writable} onClick={() => void remove(projects.map((project) => project.id))}>
              删除全部
            </button>
          )}
          <ImportButton disabled={!writable} />
          <NewCanvasButton disabled={!writable} primary />
        </div>
      </header>
      {loadError && !hydrated ? (
        <LoadFailed />
      ) : !hydrated ? (
        <p className="py-12 text-center text-sm text-muted-foreground">正在加载画布...</p>
      ) : sorted.length === 0 ? (
        <div data-testid="canvas-library-empty" className="flex flex-col items-center gap-2 py-12 text-center">
          <h3 className="font-semibold">还没有画布</h3>
          <p className="text-sm text-muted-foreground">新建一个画布后，就可以独立保存节点、连线和画布外观。</p>
          <NewCanvasButton disabled={!writable} />
        </div>
      ) : (
        <VirtualGrid
          testId="canvas-links"
          items={sorted}
          scroller={scroller}
          minCardWidth={240}
          estimateRowHeight={150}
          itemKey={(record) => record.id}
          renderItem={(record) => (
            <CanvasCard
              record={record}
              selected={selected.has(record.id)}
              renaming={renaming === record.id}
              disabled={!writable}
              onSelect={(on) => select(record.id, on)}
              onOpen={() => open(record.id)}
              onRenaming={(on) => setRenaming(on ? record.id : null)}
            />
          )}
        />
      )}
      <TemplateSection scroller={scroller} disabled={!writable} onOpenCanvas={open} />
    </section>
  );
}
