// "模板": new canvases from personal templates, one at a time or a batch run per text row.
import { useState, type RefObject } from 'react';
import { useCanvasStore } from '../documents/canvasStore';
import { templateVariables } from '../documents/templateVariables';
import type { CanvasRecord } from '../documents/types';
import { BatchRunDialog } from './BatchRunDialog';
import { createFromTemplate } from './libraryActions';
import { graphSummary } from './library';
import { smallButtonClass } from './PageDialog';
import { TemplateVariablesDialog } from './TemplateVariablesDialog';
import { VirtualGrid } from './VirtualGrid';

type Open = { kind: 'variables' | 'batch'; template: CanvasRecord; variables: string[] } | null;

interface Props {
  scroller: RefObject<HTMLElement | null>;
  disabled: boolean;
  onOpenCanvas(id: string): void;
}

export function TemplateSection({ scroller, disabled, onOpenCanvas }: Props) {
  const templates = useCanvasStore((state) => state.templates);
  const [open, setOpen] = useState<Open>(null);
  if (!templates.length) return null;

  const create = (template: CanvasRecord, values?: Record<string, string>) => {
    setOpen(null);
    const id = createFromTemplate(template.id, values);
    if (id) onOpenCanvas(id);
  };
  const startNew = (template: CanvasRecord) => {
    const variables = templateVariables(template);
    if (variables.length) setOpen({ kind: 'variables', template, variables });
    else create(template);
  };

  return (
    <section data-testid="canvas-templates" className="flex flex-col gap-3">
      <div>
        <h2 className="text-base font-semibold">模板</h2>
        <p className="text-xs text-muted-foreground">从模板一键新建画布(个人模板)</p>
      </div>
      <VirtualGrid
        items={templates}
        scroller={scroller}
        minCardWidth={240}
        estimateRowHeight={110}
        itemKey={(template) => template.id}
        renderItem={(template) => (
          <article data-testid="template-card" className="flex h-full flex-col gap-2 rounded-lg border border-border bg-card p-3 text-card-foreground">
            <div className="flex items-center gap-2">
              <span className="min-w-0 flex-1 truncate font-medium">{template.title}</span>
              <button type="button" aria-label="删除模板" title="删除模板" className={smallButtonClass} disabled={disabled} onClick={() => useCanvasStore.getState().deleteTemplates([template.id])}>
                ✕
              </button>
            </div>
            <p className="text-xs text-muted-foreground">{graphSummary(template)}</p>
            <div className="mt-auto flex gap-1">
              <button type="button" className={smallButtonClass} disabled={disabled} onClick={() => startNew(template)}>
                从模板新建
              </button>
              <button type="button" className={smallButtonClass} disabled={disabled} onClick={() => setOpen({ kind: 'batch', template, variables: templateVariables(template) })}>
                批量生成
              </button>
            </div>
          </article>
        )}
      />
      {open?.kind === 'variables' && <TemplateVariablesDialog variables={open.variables} onClose={() => setOpen(null)} onCreate={(values) => create(open.template, values)} />}
      {open?.kind === 'batch' && <BatchRunDialog templateId={open.template.id} title={open.template.title} variables={open.variables} onClose={() => setOpen(null)} />}
    </section>
  );
}
