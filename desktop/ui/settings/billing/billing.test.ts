import { describe, expect, it } from 'vitest';
import { HomeError } from '../../shell/cloud/homeRequest';
import {
  creditText,
  dateTimeText,
  expiryText,
  failureReason,
  modelText,
  moneyText,
  orderMoneyText,
  orderStatus,
  refundText,
  secondsText,
  sourceText,
  usageAmountText,
} from './formats';
import { attemptAfterFailure, newClientOrderNo, randomId, type OrderAttempt } from './orderAttempt';
import { clampPage, pageCount, pagerWindow } from './pagerWindow';
import { phaseOf } from './paymentPhase';

describe('credit text', () => {
  it.each([
    [12_345_678, '12.34'],
    [1_000_000, '1'],
    [1_500_000, '1.5'],
    [1_010_000, '1.01'],
    [-1_234_567, '-1.23'],
    [-500_000, '-0.5'],
    [-4_000, '0'],
    [0, '0'],
    [9_999, '0'],
    [1_234_567_890_000, '1,234,567.89'],
    [Number.MAX_SAFE_INTEGER, '9,007,199,254.74'],
    ['2500000', '2.5'],
    ['abc', '0'],
    [null, '0'],
    [NaN, '0'],
  ])('%s micro → %s', (micro, expected) => {
    expect(creditText(micro)).toBe(expected);
  });
});

describe('dates', () => {
  const local = new Date(2026, 0, 2, 3, 4, 5);
  it.each([
    [local.toISOString(), '2026-01-02 03:04'],
    [Math.floor(local.getTime() / 1000), '2026-01-02 03:04'],
    [local.getTime(), '2026-01-02 03:04'],
    ['', '—'],
    [undefined, '—'],
    ['not a date', '—'],
  ])('%s → %s', (value, expected) => {
    expect(dateTimeText(value)).toBe(expected);
  });

  it('a missing expiry is permanent, and order times carry seconds', () => {
    expect(expiryText(null)).toBe('永久');
    expect(expiryText(local.toISOString())).toBe('2026-01-02 03:04');
    expect(secondsText(local.getTime() / 1000)).toBe('2026-01-02 03:04:05');
    // the epoch is a time like any other, shown in the local zone
    const epoch = new Date(0);
    const two = (n: number) => String(n).padStart(2, '0');
    const epochDay = `${epoch.getFullYear()}-${two(epoch.getMonth() + 1)}-${two(epoch.getDate())}`;
    expect(secondsText(0)).toBe(`${epochDay} ${two(epoch.getHours())}:${two(epoch.getMinutes())}:${two(epoch.getSeconds())}`);
    expect(secondsText(undefined)).toBeNull();
  });
});

describe('usage and model texts', () => {
  it.each([
    [{ input_tokens: 12345, output_tokens: 678 }, '输入 12,345 / 输出 678 Token'],
    [{ output_tokens: 5 }, '输入 0 / 输出 5 Token'],
    [{ duration_ms: 2345 }, '2.3 秒'],
    [{ duration_ms: 2350 }, '2.3 秒'],
    [{ duration_ms: 3000 }, '3 秒'],
    [{ duration_ms: 3099 }, '3 秒'],
    [{ count: 1200 }, '1,200 次'],
    [{}, '—'],
  ])('%j → %s', (record, expected) => {
    expect(usageAmountText(record)).toBe(expected);
  });

  it.each([
    [{ model_label: '通义', model: 'qwen' }, '通义'],
    [{ model_label: '  ', model: 'qwen' }, 'qwen'],
    [{ model: 'app-charge:slides' }, '应用服务'],
    [{ model: '' }, '—'],
  ])('%j → %s', (record, expected) => {
    expect(modelText(record)).toBe(expected);
  });
});

describe('money and order texts', () => {
  it.each([
    [moneyText(50), '￥50.00'],
    [moneyText('0.3'), '￥0.30'],
    [orderMoneyText('12.5'), '￥12.50'],
    [orderMoneyText('免费'), '￥免费'],
    [sourceText('topup'), '充值'],
    [sourceText('platform_grant'), '平台赠送'],
    [sourceText('gift'), '其他'],
    [refundText(''), '—'],
    [refundText('refunded'), '已退款'],
    [refundText('partial'), 'partial'],
    [orderStatus('paid').text, '支付成功'],
    [orderStatus('odd').text, 'odd'],
    [failureReason({ status: 'closed' }), '订单已关闭，请重新发起支付'],
    [failureReason({ status: 'failed', fail_reason: '余额不足' }), '余额不足'],
    [failureReason({ status: 'pending' }), '支付未完成，请稍后重试'],
  ])('%s', (actual, expected) => {
    expect(actual).toBe(expected);
  });
});

describe('client order numbers', () => {
  it('have the prefix, the padded time and twelve characters of 0-9a-z', () => {
    const no = newClientOrderNo(1_700_000_000_000);
    expect(no).toMatch(/^po[0-9a-z]{22}$/);
    expect(no.slice(2, 12)).toBe((1_700_000_000_000).toString(36).padStart(10, '0'));
    expect(newClientOrderNo(35).slice(2, 12)).toBe('000000000z');
  });

  it('draw again on bytes that would bias the alphabet', () => {
    const bytes = [252, 253, 254, 255, 0, 35, 36, 251];
    let i = 0;
    const id = randomId(4, (b) => b.forEach((_, k) => (b[k] = bytes[i++ % bytes.length])));
    expect(id).toBe('0z0z');
  });
});

describe('attempt retention', () => {
  const attempt: OrderAttempt = { amount: 50, clientOrderNo: 'po1', rejects: 0 };
  const home = (status: number, code?: string) => new HomeError('x', status, 1, code ? { error_code: code } : null);
  it.each([
    [new Error('network'), attempt],
    [home(200, 'order_busy'), attempt],
    [home(502), attempt],
    [home(409, 'order_rate'), attempt],
    [home(200, 'order_closed'), null],
    [home(500, 'order_pending_review'), null],
    [home(200, 'order_invalid'), null],
    [home(200, 'amount_limit'), { ...attempt, rejects: 1 }],
  ])('%s keeps %j', (error, expected) => {
    expect(attemptAfterFailure(attempt, error)).toEqual(expected);
  });

  it('drops after the third business reject', () => {
    let kept: OrderAttempt | null = attempt;
    for (let i = 0; i < 2; i += 1) kept = attemptAfterFailure(kept!, home(200, 'whatever'));
    expect(kept).toEqual({ ...attempt, rejects: 2 });
    expect(attemptAfterFailure(kept!, home(200, 'whatever'))).toBeNull();
  });
});

describe('pager', () => {
  it.each([
    [7, 12, [5, 6, 7, 8, 9, 'gap', 12]],
    [12, 12, [8, 9, 10, 11, 12]],
    [9, 12, [7, 8, 9, 10, 11, 12]],
    [1, 12, [1, 2, 3, 4, 5, 'gap', 12]],
    [2, 3, [1, 2, 3]],
    [1, 1, [1]],
    [3, 6, [1, 2, 3, 4, 5, 6]],
  ])('page %s of %s → %j', (page, pages, expected) => {
    expect(pagerWindow(page, pages)).toEqual(expected);
  });

  it.each([
    [0, 20, 1],
    [20, 20, 1],
    [21, 20, 2],
    ['x', 20, 1],
  ])('%s rows by %s → %s pages', (total, size, expected) => {
    expect(pageCount(total, size)).toBe(expected);
  });

  it('clamps to the last page', () => {
    expect(clampPage(7, 3)).toBe(3);
    expect(clampPage(0, 3)).toBe(1);
  });
});

describe('payment phase', () => {
  it.each([
    [{ status: 'paid' }, { kind: 'paid' }],
    [{ status: 'failed', fail_reason: '银行卡余额不足' }, { kind: 'failed', reason: '银行卡余额不足' }],
    [{ status: 'closed' }, { kind: 'failed', reason: '订单已关闭，请重新发起支付' }],
    [{ status: 'pending' }, null],
    [null, null],
  ])('%j → %j', (order, expected) => {
    expect(phaseOf(order)).toEqual(expected);
  });
});
