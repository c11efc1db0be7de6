// An item's picture: its image (no referrer), the kind's emoji when that fails, or its emoji.
import { useState } from 'react';
import { itemIcon } from './items';

export function ItemIcon({ kind, icon, size = 40 }: { kind: string; icon: unknown; size?: number }) {
  const shown = itemIcon(kind, icon);
  const [broken, setBroken] = useState(false);
  const box = { width: size, height: size };
  if ('image' in shown && !broken)
    return <img src={shown.image} alt="" referrerPolicy="no-referrer" style={box} className="rounded-lg object-cover" onError={() => setBroken(true)} />;
  return (
    <span style={{ ...box, fontSize: size * 0.6 }} className="flex items-center justify-center rounded-lg bg-muted">
      {'emoji' in shown ? shown.emoji : shown.fallback}
    </span>
  );
}
