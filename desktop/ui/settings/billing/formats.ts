// Texts of credits, money, dates and usage records.

const MICRO_PER_HUNDREDTH = 10_000;

function numberOf(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() ? Number(value) : NaN;
  return Number.isFinite(n) ? n : null;
}

/** Micro-units as credits, truncated to hundredths in integer steps (no rounding up near whole values). */
export function creditText(micro: unknown): string {
  const n = numberOf(micro);
  if (n === null) return '0';
  const a = Math.abs(Math.trunc(n));
  const hundredths = (a - (a % MICRO_PER_HUNDREDTH)) / MICRO_PER_HUNDREDTH;
  const whole = (hundredths - (hundredths % 100)) / 100;
  const fraction = hundredths % 100;
  const sign = n < 0 && hundredths > 0 ? '-' : '';
  const decimals = fraction ? `.${String(fraction).padStart(2, '0').replace(/0$/, '')}` : '';
  return `${sign}${whole.toLocaleString('en-US')}${decimals}`;
}

/** A date from ISO text or epoch seconds (milliseconds above 10^12); null when invalid. */
export function dateOf(value: unknown): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const n = numberOf(value);
  const date = n !== null ? new Date(Math.abs(n) < 1e12 ? n * 1000 : n) : new Date(String(value));
  return Number.isNaN(date.getTime()) ? null : date;
}

const two = (n: number) => String(n).padStart(2, '0');

function localText(date: Date, seconds: boolean): string {
  const day = `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
  const time = `${two(date.getHours())}:${two(date.getMinutes())}${seconds ? `:${two(date.getSeconds())}` : ''}`;
  return `${day} ${time}`;
}

/** "YYYY-MM-DD HH:mm" in local time; "—" when missing or invalid. */
export function dateTimeText(value: unknown): string {
  const date = dateOf(value);
  return date ? localText(date, false) : '—';
}

export const expiryText = (value: unknown) => (value === null || value === undefined || value === '' ? '永久' : dateTimeText(value));

/** "YYYY-MM-DD HH:mm:ss" in local time, or null. */
export function secondsText(value: unknown): string | null {
  const date = dateOf(value);
  return date ? localText(date, true) : null;
}

const grouped = (n: number) => n.toLocaleString('en-US');

export interface UsageRecord {
  input_tokens?: number;
  output_tokens?: number;
  duration_ms?: number;
  count?: number;
  model?: string;
  model_label?: string;
}

export function usageAmountText(record: UsageRecord): string {
  const input = numberOf(record.input_tokens);
  const output = numberOf(record.output_tokens);
  if (input || output) return `输入 ${grouped(input ?? 0)} / 输出 ${grouped(output ?? 0)} Token`;
  const ms = numberOf(record.duration_ms);
  if (ms) {
    const tenths = Math.trunc(ms / 100);
    return `${tenths % 10 ? (tenths / 10).toFixed(1) : tenths / 10} 秒`;
  }
  const count = numberOf(record.count);
  if (count) return `${grouped(count)} 次`;
  return '—';
}

export function modelText(record: UsageRecord): string {
  if (record.model_label?.trim()) return record.model_label;
  const model = record.model ?? '';
  if (model.startsWith('app-charge:')) return '应用服务';
  return model || '—';
}

export function moneyText(value: unknown): string {
  const n = numberOf(value);
  return `￥${n === null ? '0.00' : n.toFixed(2)}`;
}

/** Order list money: a text that is not a number shows unchanged after "￥". */
export function orderMoneyText(value: unknown): string {
  return numberOf(value) === null ? `￥${value ?? ''}` : moneyText(value);
}

const SOURCES: Record<string, string> = {
  topup: '充值',
  migration: '原账户余额',
  compensation: '补偿',
  adjustment: '平台调整',
  platform_grant: '平台赠送',
};
export const sourceText = (source: unknown) => SOURCES[String(source)] ?? '其他';

const ORDER_STATUSES: Record<string, { text: string; tone: 'green' | 'amber' | 'red' | 'grey' }> = {
  paid: { text: '支付成功', tone: 'green' },
  pending: { text: '待支付', tone: 'amber' },
  failed: { text: '支付失败', tone: 'red' },
  closed: { text: '已关闭', tone: 'grey' },
};
export const orderStatus = (status: unknown) => ORDER_STATUSES[String(status)] ?? { text: String(status ?? ''), tone: 'grey' as const };

const REFUNDS: Record<string, string> = { processing: '退款处理中', refunded: '已退款', refundable: '可退款' };
export const refundText = (status: unknown) => (status ? (REFUNDS[String(status)] ?? String(status)) : '—');

export interface PaymentOrder {
  order_no?: string;
  status?: string;
  payment_amount?: string | number;
  fee_amount?: string | number;
  qr_code?: string;
  fail_reason?: string;
  refund_status?: string;
  wechat_transaction_no?: string;
  paid_at?: number | string;
  create_time?: number | string;
}

/** Why an order did not go through. */
export function failureReason(order: Pick<PaymentOrder, 'status' | 'fail_reason'> | null): string {
  if (order?.fail_reason) return order.fail_reason;
  return order?.status === 'closed' ? '订单已关闭，请重新发起支付' : '支付未完成，请稍后重试';
}
