// Brush strokes of the mask editor and the mask picture sent with an edit.

export const BRUSH_MIN = 8;
export const BRUSH_MAX = 160;
export const BRUSH_DEFAULT = 100;
export const OVERLAY_COLOUR = 'rgba(37, 99, 235, .38)';

export interface Point {
  x: number;
  y: number;
}

export interface Stroke {
  mode: 'paint' | 'erase';
  size: number;
  points: readonly Point[];
}

/** A brush size within 8…160, rounded to an even number. */
export const brushSize = (value: number): number => Math.min(BRUSH_MAX, Math.max(BRUSH_MIN, Math.round(value / 2) * 2));

/** Alt-drag sideways: the size at the start plus the horizontal movement. */
export const altDragBrushSize = (startSize: number, startX: number, currentX: number): number => brushSize(startSize + (currentX - startX));

/** The drawing calls a 2D context needs to replay strokes (paint adds, erase removes). */
export interface StrokeSurface {
  globalCompositeOperation: string;
  strokeStyle: string | CanvasGradient | CanvasPattern;
  fillStyle: string | CanvasGradient | CanvasPattern;
  lineWidth: number;
  lineCap: CanvasLineCap;
  lineJoin: CanvasLineJoin;
  beginPath(): void;
  moveTo(x: number, y: number): void;
  lineTo(x: number, y: number): void;
  arc(x: number, y: number, radius: number, start: number, end: number): void;
  stroke(): void;
  fill(): void;
}

export function drawStroke(surface: StrokeSurface, stroke: Stroke, colour: string): void {
  const [first, ...rest] = stroke.points;
  if (!first) return;
  surface.globalCompositeOperation = stroke.mode === 'paint' ? 'source-over' : 'destination-out';
  surface.strokeStyle = colour;
  surface.fillStyle = colour;
  surface.lineWidth = stroke.size;
  surface.lineCap = 'round';
  surface.lineJoin = 'round';
  surface.beginPath();
  if (rest.length === 0) {
    surface.arc(first.x, first.y, stroke.size / 2, 0, Math.PI * 2);
    surface.fill();
    return;
  }
  surface.moveTo(first.x, first.y);
  for (const point of rest) surface.lineTo(point.x, point.y);
  surface.stroke();
}

/** Whether any pixel of the mask layer (RGBA) was painted. */
export function hasPaintedPixel(layer: Uint8ClampedArray): boolean {
  for (let i = 3; i < layer.length; i += 4) if (layer[i] > 0) return true;
  return false;
}

/** The mask sent with an edit: opaque white, painted pixels fully transparent. */
export function maskPixels(layer: Uint8ClampedArray): Uint8ClampedArray<ArrayBuffer> {
  const out = new Uint8ClampedArray(layer.length);
  for (let i = 0; i < layer.length; i += 4) {
    const painted = layer[i + 3] > 0;
    out[i] = painted ? 0 : 255;
    out[i + 1] = painted ? 0 : 255;
    out[i + 2] = painted ? 0 : 255;
    out[i + 3] = painted ? 0 : 255;
  }
  return out;
}

export const maskEditPrompt = (request: string): string => `只修改蒙版透明区域，其他区域保持不变。${request}`;

/** The result node's title: the request's first 32 characters. */
export const maskEditTitle = (request: string): string => Array.from(request.trim()).slice(0, 32).join('') || '局部编辑结果';

/** Why an edit cannot start, or null. */
export function maskEditProblem(request: string, painted: boolean): string | null {
  if (!request.trim()) return '请输入修改要求';
  if (!painted) return '请先涂抹局部区域';
  return null;
}
