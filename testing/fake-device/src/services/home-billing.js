// The Home service's credits and WeChat Pay orders. Tests replace parts through `state.billing`
// (see defaultBillingData); business rejects are queued with the fake's scripted replies.
import { sendJson } from '../http-util.js';

const MICRO = 1_000_000;
const DAY = 86_400_000;
const BASE = Date.UTC(2026, 11, 1, 2, 0, 0);

function lots(count) {
  const sources = ['topup', 'migration', 'compensation', 'adjustment', 'platform_grant', 'gift'];
  return Array.from({ length: count }, (_, i) => ({
    source: sources[i % sources.length],
    remaining_micro: (i + 1) * 1_250_000,
    remaining_credits: `${(i + 1) * 1.25}`,
    total_micro: (i + 1) * 2 * MICRO,
    total_credits: `${(i + 1) * 2}`,
    expires_at: i % 3 === 0 ? null : new Date(BASE + (i + 30) * DAY).toISOString(),
    created_at: new Date(BASE - i * DAY).toISOString(),
  }));
}

function usage(count) {
  const kinds = [
    { model: 'qwen-max', model_label: '通义千问 Max', input_tokens: 12_345, output_tokens: 678 },
    { model: 'cosyvoice', duration_ms: 2_345 },
    { model: 'app-charge:slides', count: 3 },
  ];
  return Array.from({ length: count }, (_, i) => ({
    request_id: `req-${i + 1}`,
    created_at: new Date(BASE - i * 3_600_000).toISOString(),
    charged_micro: 12_345_678 - i * 1000,
    charged_credits: '12.34',
    ...kinds[i % kinds.length],
  }));
}

function orders(count) {
  const statuses = ['paid', 'pending', 'failed', 'closed'];
  return Array.from({ length: count }, (_, i) => ({
    order_no: `QM${String(count - i).padStart(8, '0')}`,
    status: statuses[i % statuses.length],
    payment_amount: ['50.00', '100.00', '500.00'][i % 3],
    fee_amount: '0.30',
    fail_reason: i % 4 === 2 ? '用户取消支付' : '',
    refund_status: i % 5 === 0 ? 'refundable' : '',
    wechat_transaction_no: i % 4 === 0 ? `42000${String(i).padStart(10, '0')}` : '',
    paid_at: i % 4 === 0 ? Math.floor((BASE - i * DAY) / 1000) : 0,
    create_time: Math.floor((BASE - i * DAY) / 1000),
  }));
}

export function defaultBillingData() {
  return {
    summary: {
      available_micro: 123_456_789,
      available_credits: '123.45',
      debt_micro: 0,
      debt_credits: '0',
      next_expire_at: new Date(BASE + 30 * DAY).toISOString(),
      next_expire_micro: 20 * MICRO,
      next_expire_credits: '20',
      billing_backend: 'home',
    },
    lots: lots(45),
    usage: usage(30),
    orders: orders(140),
    // Polls of a new order answered "pending" before it reads "paid"; null: pending for ever.
    paidAfterPolls: 2,
    created: {},
  };
}

const data = (ctx) => (ctx.state.billing ??= defaultBillingData());

// An order as the service shows it, without the fake's poll counter.
function shown(order) {
  const { polls: _polls, ...visible } = order;
  return visible;
}
const ok = (ctx, value) => sendJson(ctx.res, 200, { code: 0, msg: 'ok', data: value });

function page(ctx, list) {
  const size = Math.max(1, Number(ctx.query.get('page_size')) || 20);
  const p = Math.max(1, Number(ctx.query.get('p')) || 1);
  return { items: list.slice((p - 1) * size, p * size), total: list.length, page_size: size };
}

function listOrders(ctx) {
  const keyword = (ctx.query.get('keyword') ?? '').trim();
  const list = data(ctx).orders.filter((o) => !keyword || o.order_no.includes(keyword) || o.wechat_transaction_no.includes(keyword));
  ok(ctx, page(ctx, list));
}

function createOrder(ctx) {
  const { amount, client_order_no: clientNo } = ctx.json ?? {};
  if (![50, 100, 500].includes(amount) || typeof clientNo !== 'string') {
    return sendJson(ctx.res, 200, { code: 40000, msg: '参数错误', data: { error_code: 'order_invalid' } });
  }
  const billing = data(ctx);
  const orderNo = `QM${Date.now()}${Object.keys(billing.created).length}`;
  const order = {
    order_no: orderNo,
    client_order_no: clientNo,
    status: 'pending',
    payment_amount: `${amount}.00`,
    fee_amount: '0.30',
    qr_code: `weixin://wxpay/bizpayurl?pr=${orderNo}`,
    polls: 0,
  };
  billing.created[orderNo] = order;
  ok(ctx, shown(order));
}

function showOrder(ctx, orderNo) {
  const billing = data(ctx);
  const order = billing.created[orderNo];
  if (!order) return sendJson(ctx.res, 200, { code: 40400, msg: '订单不存在', data: null });
  order.polls += 1;
  if (billing.paidAfterPolls !== null && order.polls > billing.paidAfterPolls) order.status = 'paid';
  ok(ctx, shown(order));
}

export const homeBillingRoutes = [
  { method: 'GET', path: '/api/v1/credit/summary', handler: (ctx) => ok(ctx, data(ctx).summary) },
  { method: 'GET', path: '/api/v1/credit/lots', handler: (ctx) => ok(ctx, page(ctx, data(ctx).lots)) },
  { method: 'GET', path: '/api/v1/credit/usage', handler: (ctx) => ok(ctx, page(ctx, data(ctx).usage)) },
  { method: 'GET', path: '/api/v1/payment/orders', handler: listOrders },
  { method: 'POST', path: '/api/v1/payment/orders', handler: createOrder },
  { method: 'GET', path: /^\/api\/v1\/payment\/orders\/([^/]+)$/, handler: showOrder },
];
