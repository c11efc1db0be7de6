// The "神秘嘉宾" card at the end of the team: flips to say the next employee is on the way.
import { useState } from 'react';

const SPARKLES = [
  { x: -60, y: -40 },
  { x: 60, y: -44 },
  { x: -72, y: 8 },
  { x: 74, y: 12 },
  { x: -36, y: 48 },
  { x: 40, y: 50 },
];

export function MysteryCard() {
  const [revealed, setRevealed] = useState(false);
  const [bursts, setBursts] = useState(0);
  const flip = () => {
    if (!revealed) setBursts(bursts + 1);
    setRevealed(!revealed);
  };
  return (
    <button type="button" data-testid="mystery-card" className="relative mb-3 flex w-full flex-col items-center gap-1 rounded-xl border border-dashed border-border p-6 text-center" onClick={flip}>
      {revealed ? (
        <>
          <span className="font-medium text-foreground">敬请期待</span>
          <span className="text-sm text-muted-foreground">下一位数字员工正在入职路上，</span>
          <span className="text-sm text-muted-foreground">上线后会第一时间出现在这里。</span>
          <span className="text-xs text-muted-foreground">再点一下翻回去</span>
          {SPARKLES.map((spark, index) => (
            <span
              key={`${bursts}-${index}`}
              aria-hidden
              className="pointer-events-none absolute left-1/2 top-1/2 animate-ping text-amber-400"
              style={{ transform: `translate(${spark.x}px, ${spark.y}px)` }}
            >
              ✦
            </span>
          ))}
        </>
      ) : (
        <>
          <span className="font-medium text-foreground">神秘嘉宾</span>
          <span className="text-sm text-muted-foreground">新岗位正在筹备中，猜猜 TA 会负责什么？</span>
          <span className="rounded bg-muted px-2 text-xs">即将加入</span>
          <span className="text-xs text-muted-foreground">点击揭晓</span>
        </>
      )}
    </button>
  );
}
