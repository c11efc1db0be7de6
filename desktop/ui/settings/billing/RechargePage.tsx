// The recharge page: an amount, one order at a time, then the payment dialog.
import { useRef, useState } from 'react';
import { api } from '../../shell/api';
import { ActionButton, SectionTitle } from '../common';
import type { PaymentOrder } from './formats';
import { attemptAfterFailure, newAttempt, type OrderAttempt } from './orderAttempt';
import { PaymentDialog } from './PaymentDialog';

export const AMOUNTS = [50, 100, 500] as const;
export const CREDITS_PER_YUAN = 20;

export function RechargePage() {
  const [amount, setAmount] = useState<number>(AMOUNTS[0]);
  const [creating, setCreating] = useState(false);
  const [error, setError] = useState('');
  const [order, setOrder] = useState<PaymentOrder | null>(null);
  const attempt = useRef<OrderAttempt | null>(null);
  const busy = useRef(false);

  const choose = (value: number) => {
    if (attempt.current && attempt.current.amount !== value) attempt.current = null;
    setAmount(value);
  };

  const pay = async () => {
    if (busy.current) return;
    busy.current = true;
    setCreating(true);
    setError('');
    const current = attempt.current?.amount === amount ? attempt.current : newAttempt(amount);
    attempt.current = current;
    try {
      const created = (await api.createPaymentOrder(current.amount, current.clientOrderNo)) as PaymentOrder;
      attempt.current = null;
      setOrder(created);
    } catch (failure) {
      setError((failure instanceof Error && failure.message) || '创建支付订单失败');
      attempt.current = attemptAfterFailure(current, failure);
    } finally {
      busy.current = false;
      setCreating(false);
    }
  };

  return (
    <div data-testid="recharge-page">
      <SectionTitle>充值金额</SectionTitle>
      <div className="grid max-w-xl grid-cols-3 gap-3" role="radiogroup" aria-label="充值金额">
        {AMOUNTS.map((value) => (
          <button
            key={value}
            type="button"
            role="radio"
            aria-checked={value === amount}
            onClick={() => choose(value)}
            className={`rounded-lg border p-4 text-left ${value === amount ? 'border-primary bg-primary/10' : 'border-border hover:bg-accent'}`}
          >
            <div className="text-2xl font-semibold">{value}</div>
            <div className="text-xs text-muted-foreground">到账 {value * CREDITS_PER_YUAN} 积分</div>
          </button>
        ))}
      </div>
      <ActionButton variant="primary" className="mt-4" busy={creating} disabled={creating} onClick={pay}>
        {creating ? '创建订单中...' : `确定支付（￥${amount}.00）`}
      </ActionButton>
      {error && (
        <p role="alert" className="mt-2 text-sm text-red-600 dark:text-red-400">
          {error}
        </p>
      )}
      {order && <PaymentDialog key={order.order_no} order={order} onClose={() => setOrder(null)} />}
    </div>
  );
}
