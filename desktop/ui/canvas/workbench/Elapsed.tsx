import { useEffect, useState } from 'react';
import { durationText } from './recordText';

/** "等待 " and the time since `since`, ticking each second while shown. */
export function Elapsed({ since }: { since: number }) {
  const [now, setNow] = useState(Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return <span className="text-xs text-muted-foreground">{`等待 ${durationText(now - since)}`}</span>;
}
