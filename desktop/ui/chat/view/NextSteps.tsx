import { useState } from 'react';

const TEXT = {
  group: '下一步',
  sent: '已发送',
  enough: '先这样吧',
  ended: '好的，先到这里，有需要随时说。',
};

export interface NextStepOffer {
  actions: string[];
  /** The user already said this is enough. */
  ended: boolean;
  /** Sends an action; false when it did not go out. */
  send(text: string): Promise<boolean>;
  endReply(): void;
}

export function NextSteps({ offer }: { offer: NextStepOffer }) {
  const [sent, setSent] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  if (offer.ended) return <div className="my-1 text-sm text-zinc-500">{TEXT.ended}</div>;
  if (offer.actions.length === 0) return null;
  const choose = async (action: string) => {
    setBusy(true);
    setSent(action);
    const ok = await offer.send(action).catch(() => false);
    if (!ok) {
      setSent(null);
      setBusy(false);
    }
  };
  return (
    <div role="group" aria-label={TEXT.group} className="my-2 flex flex-wrap items-center gap-2 text-sm">
      {offer.actions.map((action) => (
        <span key={action} className="flex items-center gap-1">
          <button type="button" disabled={busy} className="rounded-full border border-zinc-300 px-3 py-0.5 disabled:opacity-50 dark:border-zinc-600" onClick={() => void choose(action)}>
            {action}
          </button>
          {sent === action && <span className="text-xs text-zinc-500">{TEXT.sent}</span>}
        </span>
      ))}
      <button type="button" disabled={busy} className="rounded-full px-3 py-0.5 text-zinc-500 disabled:opacity-50" onClick={offer.endReply}>
        {TEXT.enough}
      </button>
    </div>
  );
}
