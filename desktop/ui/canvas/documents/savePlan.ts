import { persistableRecord } from './persistable';
import type { CanvasRecord } from './types';

export interface SavedForms {
  /** id → JSON text last written successfully. */
  texts: Map<string, string>;
  /** id → the record object that text came from, so unchanged canvases are not stringified again. */
  objects: Map<string, CanvasRecord>;
}

export interface SavePlan {
  puts: Array<{ project: CanvasRecord; record: CanvasRecord; text: string }>;
  deletes: string[];
}

/** What a save must write: changed canvases, and deletes only of canvases this page loaded or wrote. */
export function planSave(projects: CanvasRecord[], saved: SavedForms): SavePlan {
  const listed = new Set(projects.map((project) => project.id));
  const deletes = [...saved.texts.keys()].filter((id) => !listed.has(id));
  const puts: SavePlan['puts'] = [];
  for (const project of projects) {
    if (saved.objects.get(project.id) === project) continue;
    const record = persistableRecord(project);
    const text = JSON.stringify(record);
    if (saved.texts.get(project.id) !== text) puts.push({ project, record, text });
  }
  return { puts, deletes };
}
