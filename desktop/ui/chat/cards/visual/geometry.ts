// Layout rules of the visual card: flow direction, narrow widths, quadrant points and the
// relation drawing (node places and curved edges).
import type { Axis, Edge, QuadrantPoint, VisualType } from './spec';

export function isNarrow(type: VisualType, width: number | null): boolean {
  if (width === null) return false;
  return width < (type === 'mindmap' || type === 'fishbone' || type === 'relation' ? 480 : 420);
}

export function flowIsHorizontal(width: number | null, count: number): boolean {
  return width === null || width / count >= 96;
}

const clamp = (low: number, high: number, value: number) => Math.min(high, Math.max(low, value));
const round1 = (value: number) => Math.round(value * 10) / 10;

/** Left and top percentages of each point; points at the same place step 3.5 % apart. */
export function quadrantPlaces(points: QuadrantPoint[]): Array<{ left: number; top: number }> {
  return points.map((point, index) => {
    const earlier = points.slice(0, index).filter((other) => other.x === point.x && other.y === point.y).length;
    return {
      left: clamp(4, 96, 10 + (point.x - 1) * 20 + 3.5 * earlier),
      top: clamp(4, 96, 10 + (5 - point.y) * 20 + 3.5 * earlier),
    };
  });
}

function leaning(value: number): string {
  if (value > 3) return '偏高';
  if (value < 3) return '偏低';
  return '居中';
}

export function quadrantSentence(axes: [Axis, Axis], points: QuadrantPoint[]): string {
  const [x, y] = axes;
  const head = `四象限分布图。横轴:${x.label}(左${x.low}、右${x.high});纵轴:${y.label}(下${y.low}、上${y.high})。`;
  return head + points.map((point) => `${point.label}:${x.label}${leaning(point.x)}、${y.label}${leaning(point.y)}`).join(';');
}

export const RELATION = { width: 640, height: 400, cx: 320, cy: 200, rx: 250, ry: 140, boxWidth: 136, boxHeight: 60 } as const;

interface Point {
  x: number;
  y: number;
}

export function relationNodePlaces(count: number): Point[] {
  return Array.from({ length: count }, (_, index) => {
    if (index === 0) return { x: RELATION.cx, y: RELATION.cy };
    const angle = ((-90 + (360 * (index - 1)) / (count - 1)) * Math.PI) / 180;
    return { x: round1(RELATION.cx + RELATION.rx * Math.cos(angle)), y: round1(RELATION.cy + RELATION.ry * Math.sin(angle)) };
  });
}

export interface EdgePath {
  start: Point;
  control: Point;
  end: Point;
  label: Point;
  both: boolean;
}

/** Where a ray from a box centre leaves the box grown by 4 px. */
function boxExit(centre: Point, ux: number, uy: number): Point {
  const halfWidth = RELATION.boxWidth / 2 + 4;
  const halfHeight = RELATION.boxHeight / 2 + 4;
  const reach = Math.min(ux === 0 ? Infinity : halfWidth / Math.abs(ux), uy === 0 ? Infinity : halfHeight / Math.abs(uy));
  return { x: centre.x + ux * reach, y: centre.y + uy * reach };
}

function quadratic(start: Point, control: Point, end: Point, t: number): Point {
  const a = (1 - t) ** 2;
  const b = 2 * (1 - t) * t;
  const c = t ** 2;
  return { x: a * start.x + b * control.x + c * end.x, y: a * start.y + b * control.y + c * end.y };
}

const rounded = (point: Point): Point => ({ x: round1(point.x), y: round1(point.y) });

/** Curves of the edges; the k-th edge of one pair of nodes bends by (−1)^k × ceil(k/2) × 36. */
export function relationEdgePaths(labels: string[], edges: Edge[]): EdgePath[] {
  const places = relationNodePlaces(labels.length);
  const centre = { x: RELATION.cx, y: RELATION.cy };
  const seen = new Map<string, number>();
  return edges.map((edge) => {
    const fromIndex = labels.indexOf(edge.from);
    const toIndex = labels.indexOf(edge.to);
    const low = Math.min(fromIndex, toIndex);
    const high = Math.max(fromIndex, toIndex);
    const pair = `${low}-${high}`;
    const k = seen.get(pair) ?? 0;
    seen.set(pair, k + 1);
    const from = places[fromIndex]!;
    const to = places[toIndex]!;
    const length = Math.hypot(to.x - from.x, to.y - from.y) || 1;
    const ux = (to.x - from.x) / length;
    const uy = (to.y - from.y) / length;
    const middle = { x: (from.x + to.x) / 2, y: (from.y + to.y) / 2 };
    // bends of one pair are measured on one side, whichever way each edge points
    const sense = fromIndex === low ? 1 : -1;
    let normal = { x: -uy * sense, y: ux * sense };
    let bend = (-1) ** k * Math.ceil(k / 2) * 36;
    const fromCentre = Math.hypot(middle.x - centre.x, middle.y - centre.y);
    if (fromIndex !== 0 && toIndex !== 0) {
      // outer edges bend away from the centre, past the ellipse
      if (normal.x * (middle.x - centre.x) + normal.y * (middle.y - centre.y) < 0) normal = { x: -normal.x, y: -normal.y };
      const extent = Math.hypot(RELATION.rx * normal.x, RELATION.ry * normal.y);
      bend = Math.max(48, extent - fromCentre) + Math.abs(bend);
    }
    const start = boxExit(from, ux, uy);
    const end = boxExit(to, -ux, -uy);
    const control = { x: middle.x + normal.x * bend, y: middle.y + normal.y * bend };
    const label = quadratic(start, control, end, fromCentre < 60 ? 0.3 : 0.5);
    return { start: rounded(start), control: rounded(control), end: rounded(end), label: rounded(label), both: edge.both };
  });
}
