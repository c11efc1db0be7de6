// Rules of the canvas library: default names, the open modes carried to the editor, card texts.
import { pad2, wallParts } from '../../shared/time/beijing';
import type { CanvasRecord } from '../documents/types';

export const OPEN_MODES = ['new', 'recent', 'choose'] as const;
export type OpenMode = (typeof OPEN_MODES)[number];

/** "无限画布 {n}", n counting the canvas about to be made. */
export const nextCanvasTitle = (count: number): string => `无限画布 ${count + 1}`;

export function openModeOf(search: string): OpenMode | null {
  const mode = new URLSearchParams(search).get('mode');
  return (OPEN_MODES as readonly string[]).includes(mode ?? '') ? (mode as OpenMode) : null;
}

/** The editor address of a canvas, carrying a known `mode` along. */
export function canvasPath(id: string, search: string): string {
  const mode = openModeOf(search);
  return `/canvas/${encodeURIComponent(id)}${mode ? `?mode=${mode}` : ''}`;
}

export type ModeAction = { open: string } | { create: string } | null;

/** What "/canvas?mode=…" does once every canvas is loaded: open the newest canvas, or make one. */
export function modeAction(mode: OpenMode | null, projects: readonly Pick<CanvasRecord, 'id' | 'updatedAt'>[]): ModeAction {
  if (mode !== 'new' && mode !== 'recent') return null;
  if (mode === 'recent') {
    const newest = newestFirst(projects)[0];
    if (newest) return { open: newest.id };
  }
  return { create: nextCanvasTitle(projects.length) };
}

const instantOf = (time: string): number => {
  const value = Date.parse(time);
  return Number.isNaN(value) ? 0 : value;
};

export function newestFirst<T extends Pick<CanvasRecord, 'updatedAt'>>(records: readonly T[]): T[] {
  return [...records].sort((a, b) => instantOf(b.updatedAt) - instantOf(a.updatedAt));
}

export const graphSummary = (record: Pick<CanvasRecord, 'nodes' | 'connections'>): string =>
  `${record.nodes.length} 个节点 · ${record.connections.length} 条连线`;

/** "更新于 MM/DD HH:mm" in Beijing time; the bare label for an unreadable time. */
export function updatedText(time: string): string {
  const wall = wallParts(Date.parse(time));
  return wall ? `更新于 ${pad2(wall.month)}/${pad2(wall.day)} ${pad2(wall.hour)}:${pad2(wall.minute)}` : '更新于 ';
}

/** Values given in the variables dialog; blank ones leave their variable as written. */
export function givenValues(values: Record<string, string>): Record<string, string> {
  return Object.fromEntries(Object.entries(values).filter(([, value]) => value.trim() !== ''));
}
