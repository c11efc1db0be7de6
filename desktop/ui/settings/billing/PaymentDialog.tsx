// The payment dialog: the order's QR code, then its outcome. The order is polled every 2 s, one
// request at a time, for at most five minutes; closing stops everything.
import { useEffect, useState } from 'react';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { api } from '../../shell/api';
import { QrImage } from '../../shared/QrImage';
import { failureReason, type PaymentOrder } from './formats';
import { phaseOf, type Phase } from './paymentPhase';
import { PaymentOutcomePicture, WeChatPayMark } from './pictures';

export const PAYMENT_POLL_MS = 2000;
export const PAYMENT_DEADLINE_MS = 5 * 60 * 1000;

function usePaymentPhase(orderNo: string): Phase {
  const [phase, setPhase] = useState<Phase>({ kind: 'waiting' });
  useEffect(() => {
    const abort = new AbortController();
    const deadline = Date.now() + PAYMENT_DEADLINE_MS;
    let timer: ReturnType<typeof setTimeout>;
    const tick = async () => {
      if (Date.now() >= deadline) return setPhase({ kind: 'failed', reason: failureReason(null) });
      let next: Phase | null;
      try {
        next = phaseOf((await api.getPaymentOrder(orderNo, abort.signal)) as PaymentOrder);
      } catch {
        next = { kind: 'failed', reason: failureReason(null) };
      }
      if (abort.signal.aborted) return;
      if (next) setPhase(next);
      else timer = setTimeout(tick, PAYMENT_POLL_MS);
    };
    timer = setTimeout(tick, PAYMENT_POLL_MS);
    return () => {
      abort.abort();
      clearTimeout(timer);
    };
  }, [orderNo]);
  return phase;
}

function Waiting({ order }: { order: PaymentOrder }) {
  return (
    <div className="flex flex-col items-center gap-3">
      <div className="flex items-center gap-2 text-sm">
        <WeChatPayMark />
        <span>微信支付</span>
        <span className="text-muted-foreground">扫码支付</span>
      </div>
      <QrImage text={order.qr_code ?? ''} size={120} label="支付二维码" testId="payment-qr" />
      <div className="text-sm">同意并支付</div>
      <div className="text-3xl font-bold text-red-600">￥{order.payment_amount}</div>
      <div className="text-xs text-muted-foreground">手续费 ￥{order.fee_amount}</div>
      <div className="text-xs text-muted-foreground">支付即同意《充值服务协议》</div>
    </div>
  );
}

export function PaymentDialog({ order, onClose }: { order: PaymentOrder; onClose(): void }) {
  const phase = usePaymentPhase(order.order_no ?? '');
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[100] bg-black/40" />
        <Dialog.Content
          aria-label="支付状态"
          aria-describedby={undefined}
          data-testid="payment-dialog"
          className="fixed left-1/2 top-1/2 z-[101] w-[min(92vw,360px)] -translate-x-1/2 -translate-y-1/2 rounded-[var(--radius)] border border-border bg-popover p-6 text-popover-foreground shadow-xl"
        >
          <Dialog.Title className="sr-only">支付状态</Dialog.Title>
          <Dialog.Close aria-label="关闭支付弹窗" className="absolute right-3 top-3 rounded p-1 hover:bg-accent">
            <X aria-hidden className="h-4 w-4" />
          </Dialog.Close>
          {phase.kind === 'waiting' && <Waiting order={order} />}
          {phase.kind === 'paid' && (
            <div className="flex flex-col items-center gap-2" data-testid="payment-paid">
              <PaymentOutcomePicture ok />
              <div className="text-lg font-semibold">支付成功</div>
              <div className="text-sm text-muted-foreground">感谢您的下单，订单已受理</div>
            </div>
          )}
          {phase.kind === 'failed' && (
            <div className="flex flex-col items-center gap-2" data-testid="payment-failed">
              <PaymentOutcomePicture ok={false} />
              <div className="text-lg font-semibold">支付失败</div>
              <div className="text-sm text-muted-foreground">支付失败原因：{phase.reason}</div>
            </div>
          )}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
