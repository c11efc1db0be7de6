// Reads the JSON description a `render_visual` call returns into a typed, checked card description; anything that
// does not meet its type's rule is no card.

export type Status = 'done' | 'partial' | 'blocked';

export interface Item {
  label: string;
  desc: string;
  time: string;
  value: number | null;
}
export interface ValuedItem extends Item {
  value: number;
}
export interface TreeNode {
  label: string;
  desc: string;
  group: string;
  children: Array<{ label: string; desc: string }>;
}
export interface Edge {
  from: string;
  to: string;
  label: string;
  both: boolean;
}
export interface Axis {
  label: string;
  low: string;
  high: string;
}
export interface QuadrantPoint {
  label: string;
  x: number;
  y: number;
}

export type VisualSpec =
  | { type: 'steps' | 'flow' | 'list'; title: string; items: Item[] }
  | { type: 'funnel' | 'pie' | 'bar'; title: string; unit: string; items: ValuedItem[] }
  | { type: 'compare'; title: string; sides: Array<{ label: string; points: string[] }> }
  | { type: 'tree' | 'mindmap' | 'fishbone'; title: string; nodes: TreeNode[] }
  | { type: 'relation'; title: string; nodes: TreeNode[]; edges: Edge[] }
  | { type: 'quadrant'; title: string; axes: [Axis, Axis]; points: QuadrantPoint[] }
  | {
      type: 'summary';
      title: string;
      status: Status;
      conclusion: string;
      items: Item[];
      findings: string[];
      next: string[];
      risks: string[];
    }
  | { type: 'matrix'; title: string; columns: string[]; rows: Array<{ label: string; cells: string[] }> };

export type VisualType = VisualSpec['type'];

type Raw = Record<string, unknown>;

function asObject(value: unknown): Raw | null {
  if (typeof value === 'string') {
    try {
      return asObject(JSON.parse(value));
    } catch {
      return null;
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Raw) : null;
}

export function text(value: unknown): string {
  if (typeof value === 'string') return value.trim();
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return '';
}

export function finiteNumber(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value.trim());
    return Number.isFinite(parsed) ? parsed : null;
  }
  return null;
}

function list(value: unknown): unknown[] {
  return Array.isArray(value) ? value : [];
}

function objects(value: unknown): Raw[] {
  return list(value).flatMap((entry) => {
    const object = asObject(entry);
    return object ? [object] : [];
  });
}

function texts(value: unknown): string[] {
  return list(value).map(text).filter(Boolean);
}

function items(value: unknown): Item[] {
  return objects(value)
    .map((raw) => ({ label: text(raw.label), desc: text(raw.desc), time: text(raw.time), value: finiteNumber(raw.value) }))
    .filter((item) => item.label);
}

function nodes(value: unknown): TreeNode[] {
  return objects(value)
    .map((raw) => ({
      label: text(raw.label),
      desc: text(raw.desc),
      group: text(raw.group),
      children: objects(raw.children)
        .map((child) => ({ label: text(child.label), desc: text(child.desc) }))
        .filter((child) => child.label),
    }))
    .filter((node) => node.label);
}

const clamp = (low: number, high: number, value: number) => Math.min(high, Math.max(low, value));

function relation(title: string, raw: Raw): VisualSpec | null {
  const relationNodes = nodes(raw.nodes).map((node) => ({ ...node, children: [] }));
  const labels = new Set(relationNodes.map((node) => node.label));
  if (relationNodes.length < 3 || labels.size !== relationNodes.length) return null;
  const edges = objects(raw.edges)
    .map((edge) => ({ from: text(edge.from), to: text(edge.to), label: text(edge.label), both: edge.both === true }))
    .filter((edge) => labels.has(edge.from) && labels.has(edge.to) && edge.from !== edge.to);
  return edges.length >= 1 ? { type: 'relation', title, nodes: relationNodes, edges } : null;
}

function quadrant(title: string, raw: Raw): VisualSpec | null {
  const axes = objects(raw.axes).map((axis) => ({ label: text(axis.label), low: text(axis.low), high: text(axis.high) }));
  if (axes.length !== 2 || !axes.every((axis) => axis.label)) return null;
  const points = objects(raw.points).flatMap((point) => {
    const label = text(point.label);
    const x = finiteNumber(point.x);
    const y = finiteNumber(point.y);
    return label && x !== null && y !== null ? [{ label, x: clamp(1, 5, x), y: clamp(1, 5, y) }] : [];
  });
  return points.length >= 2 ? { type: 'quadrant', title, axes: [axes[0]!, axes[1]!], points } : null;
}

const STATUSES: readonly Status[] = ['done', 'partial', 'blocked'];

function summary(title: string, raw: Raw): VisualSpec | null {
  const conclusion = text(raw.conclusion);
  const summaryItems = items(raw.items);
  if (!title || !conclusion || summaryItems.length < 1) return null;
  const status = STATUSES.find((known) => known === text(raw.status)) ?? 'done';
  return { type: 'summary', title, status, conclusion, items: summaryItems, findings: texts(raw.findings), next: texts(raw.next), risks: texts(raw.risks) };
}

function matrix(title: string, raw: Raw): VisualSpec | null {
  const columns = texts(raw.columns);
  const rows = objects(raw.rows).map((row) => ({ label: text(row.label), cells: list(row.cells).map(text) }));
  const valid = columns.length >= 2 && rows.length >= 2 && rows.every((row) => row.cells.length === columns.length);
  return valid ? { type: 'matrix', title, columns, rows } : null;
}

function valued(type: 'funnel' | 'pie' | 'bar', title: string, raw: Raw): VisualSpec | null {
  const withValues = items(raw.items).filter((item): item is ValuedItem => item.value !== null);
  return withValues.length >= (type === 'funnel' ? 3 : 2) ? { type, title, unit: text(raw.unit), items: withValues } : null;
}

/** The checked card description, or null when the value is no valid visual. */
export function readVisualSpec(value: unknown): VisualSpec | null {
  const raw = asObject(value);
  if (!raw) return null;
  const title = text(raw.title);
  const type = text(raw.type);
  switch (type) {
    case 'steps':
    case 'flow':
    case 'list': {
      const listed = items(raw.items);
      return listed.length >= 3 ? { type, title, items: listed } : null;
    }
    case 'funnel':
    case 'pie':
    case 'bar':
      return valued(type, title, raw);
    case 'compare': {
      const sides = objects(raw.sides).map((side) => ({ label: text(side.label), points: texts(side.points) }));
      return sides.length === 2 && sides.every((side) => side.label && side.points.length >= 1) ? { type, title, sides } : null;
    }
    case 'tree':
    case 'mindmap':
    case 'fishbone': {
      const treeNodes = nodes(raw.nodes);
      return title && treeNodes.length >= 2 ? { type, title, nodes: treeNodes } : null;
    }
    case 'relation':
      return relation(title, raw);
    case 'quadrant':
      return quadrant(title, raw);
    case 'summary':
      return summary(title, raw);
    case 'matrix':
      return matrix(title, raw);
    default:
      return null;
  }
}
