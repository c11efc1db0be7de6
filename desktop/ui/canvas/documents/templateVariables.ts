import type { CanvasNode, CanvasRecord } from './types';

const VARIABLE = /\{\{\s*([A-Za-z0-9_\u4e00-\u9fff]+)\s*\}\}/g;

/** The fields that may hold variables, in scan order. */
function variableFields(node: CanvasNode): Array<'content' | 'composerContent' | 'prompt'> {
  if (node.type === 'text') return ['content'];
  if (node.type === 'config') return ['composerContent', 'prompt'];
  return [];
}

export function templateVariables(canvas: Pick<CanvasRecord, 'nodes'>): string[] {
  const names = new Set<string>();
  for (const node of canvas.nodes) {
    for (const field of variableFields(node)) {
      const text = node.metadata[field];
      if (typeof text !== 'string') continue;
      for (const match of text.matchAll(VARIABLE)) names.add(match[1]);
    }
  }
  return [...names];
}

/** A deep copy with every variable that was given a value replaced; the rest stay as written. */
export function fillTemplateVariables<T extends Pick<CanvasRecord, 'nodes'>>(canvas: T, values: Record<string, string>): T {
  const copy = structuredClone(canvas);
  for (const node of copy.nodes) {
    for (const field of variableFields(node)) {
      const text = node.metadata[field];
      if (typeof text !== 'string') continue;
      node.metadata[field] = text.replace(VARIABLE, (whole, name: string) =>
        Object.hasOwn(values, name) ? values[name] : whole,
      );
    }
  }
  return copy;
}
