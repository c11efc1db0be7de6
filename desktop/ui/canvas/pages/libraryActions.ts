// What the library's buttons do: store changes with their confirmations and notices.
import { dialogs } from '../../shell/state/dialogs';
import { notices } from '../../shell/state/toasts';
import { useCanvasStore } from '../documents/canvasStore';
import { fillTemplateVariables } from '../documents/templateVariables';
import { batchDoneText, rowFailureText, runBatch, type BatchRow } from './batchRows';
import { givenValues, nextCanvasTitle } from './library';
import { submitTemplateRun } from './templateRun';

const store = () => useCanvasStore.getState();

/** A new "无限画布 {n}"; null on the read-only copy. */
export const createNamedCanvas = (): string | null => store().createProject(nextCanvasTitle(store().projects.length));

export async function confirmDelete(ids: string[]): Promise<boolean> {
  if (!ids.length) return false;
  const confirmed = await dialogs.confirm('删除画布？', {
    message: `将删除 ${ids.length} 个画布，里面的节点和连线也会一起移除。`,
    confirmLabel: '删除',
    cancelLabel: '取消',
    danger: true,
  });
  if (confirmed) store().deleteProjects(ids);
  return confirmed;
}

export function saveAsTemplate(id: string): void {
  if (store().saveAsTemplate(id)) notices.success('已保存为模板');
  else notices.error('保存失败');
}

/** A canvas from a template with the given values filled; blank values leave their variables as written. */
export function createFromTemplate(templateId: string, values: Record<string, string> = {}): string | null {
  const id = store().createFromTemplate(templateId);
  if (!id) return null;
  const given = givenValues(values);
  if (Object.keys(given).length) {
    const record = store().projects.find((project) => project.id === id)!;
    store().updateProject(id, { nodes: fillTemplateVariables(record, given).nodes });
  }
  return id;
}

function batchCanvas(templateId: string, row: BatchRow): string {
  const id = createFromTemplate(templateId, row.values);
  if (!id) throw new Error('画布库当前只读,无法新建画布');
  store().renameProject(id, row.name);
  return id;
}

/** Submits the rows one after another; returns the count submitted. */
export async function submitBatch(templateId: string, rows: readonly BatchRow[]): Promise<number> {
  const ok = await runBatch(rows, {
    create: (row) => batchCanvas(templateId, row),
    submit: (id) => submitTemplateRun(store().projects.find((project) => project.id === id)!),
    failed: (row, message) => notices.error(rowFailureText(row, message)),
  });
  if (ok > 0) notices.success(batchDoneText(ok, rows.length));
  return ok;
}
