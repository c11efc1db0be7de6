// Shown before the editor's first paint: dotted ground, bar placeholders and a rotating status line.
import { useEffect, useState } from 'react';

export const LOADING_LINES = ['正在唤醒画布…', '正在加载剧场…', '正在加载道具…', '正在加载素材…', '正在归位镜头…', '马上就好…'] as const;
export const LOADING_LINE_MS = 1100;

export function LoadingShell() {
  const [line, setLine] = useState(0);
  useEffect(() => {
    const timer = setInterval(() => setLine((index) => (index + 1) % LOADING_LINES.length), LOADING_LINE_MS);
    return () => clearInterval(timer);
  }, []);
  return (
    <div
      data-testid="canvas-editor-loading"
      className="relative h-full overflow-hidden bg-background"
      style={{ backgroundImage: 'radial-gradient(currentColor 1px, transparent 1px)', backgroundSize: '20px 20px', color: 'hsl(var(--muted-foreground) / 0.25)' }}
    >
      <div className="absolute inset-x-4 top-3 h-10 animate-pulse rounded-lg bg-muted" />
      <div className="absolute bottom-4 left-1/2 h-11 w-96 max-w-[80%] -translate-x-1/2 animate-pulse rounded-lg bg-muted" />
      <p role="status" className="absolute inset-x-0 top-1/2 text-center text-sm text-muted-foreground">
        {LOADING_LINES[line]}
      </p>
    </div>
  );
}
