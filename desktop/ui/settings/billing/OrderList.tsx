// The user's payment orders: search, newest-first toggle of the page, and a numbered pager.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { ArrowDownUp } from 'lucide-react';
import { queries } from '../../shell/api';
import { useBrandStore } from '../../shell/session';
import { DataTable, type Column } from '../../shared/DataTable';
import { TONE_TEXT } from '../common';
import { failureReason, orderMoneyText, orderStatus, refundText, secondsText, type PaymentOrder } from './formats';
import { usePageCount } from './Pager';
import { pagerWindow } from './pagerWindow';

export const ORDER_PAGE_SIZE = 12;

const COLUMNS: Column<PaymentOrder>[] = [
  { key: 'no', header: '微信流水号', cell: (o) => o.wechat_transaction_no || o.order_no },
  { key: 'amount', header: '订单金额', cell: (o) => orderMoneyText(o.payment_amount) },
  { key: 'fee', header: '手续费', cell: (o) => orderMoneyText(o.fee_amount) },
  {
    key: 'status',
    header: '订单状态',
    cell: (o) => {
      const status = orderStatus(o.status);
      return <span className={TONE_TEXT[status.tone]}>{status.text}</span>;
    },
  },
  { key: 'refund', header: '退款状态', cell: (o) => refundText(o.refund_status) },
  {
    key: 'reason',
    header: '失败原因',
    cell: (o) => (o.status === 'failed' || o.status === 'closed' ? <span className={TONE_TEXT.red}>{failureReason(o)}</span> : '-'),
  },
  { key: 'paid', header: '支付时间', cell: (o) => secondsText(o.paid_at) ?? secondsText(o.create_time) ?? '未支付' },
];

function OrderPager({ page, pages, onPage }: { page: number; pages: number; onPage(page: number): void }) {
  const button = 'min-w-8 rounded-md border border-border px-2 py-1 text-sm disabled:opacity-50 hover:bg-accent';
  return (
    <nav aria-label="订单分页" className="mt-3 flex items-center justify-end gap-1">
      <button type="button" className={button} disabled={page <= 1} onClick={() => onPage(page - 1)}>
        上一页
      </button>
      {pagerWindow(page, pages).map((item) =>
        item === 'gap' ? (
          <span key="gap" className="px-1">
            …
          </span>
        ) : (
          <button
            key={item}
            type="button"
            aria-current={item === page ? 'page' : undefined}
            className={`${button} ${item === page ? 'border-primary bg-primary text-primary-foreground' : ''}`}
            onClick={() => onPage(item)}
          >
            {item}
          </button>
        ),
      )}
      <button type="button" className={button} disabled={page >= pages} onClick={() => onPage(page + 1)}>
        下一页
      </button>
    </nav>
  );
}

export function OrderList() {
  const emptyPicture = useBrandStore((state) => state.brand.branding?.ordersEmpty ?? '');
  const [keyword, setKeyword] = useState('');
  const [page, setPage] = useState(1);
  const [newestFirst, setNewestFirst] = useState(true);
  const query = useQuery(queries.paymentOrders(page, ORDER_PAGE_SIZE, keyword.trim()));
  const reply = query.data?.data as { items?: PaymentOrder[]; total?: number } | undefined;
  const pages = usePageCount(reply?.total, ORDER_PAGE_SIZE, page, setPage);
  const items = reply?.items ?? [];
  const rows = newestFirst ? items : [...items].reverse();
  const empty = !query.isPending && !query.isError && !rows.length;
  let status: string | undefined;
  if (query.isPending) status = '订单加载中...';
  else if (query.isError) status = (query.error instanceof Error && query.error.message) || '加载订单失败';

  return (
    <div data-testid="order-list">
      <div className="mb-3 flex items-center gap-2">
        <input
          type="search"
          aria-label="搜索订单"
          placeholder="搜索"
          value={keyword}
          onChange={(e) => {
            setKeyword(e.target.value);
            setPage(1);
          }}
          className="w-64 rounded-md border border-input bg-background px-3 py-1.5 text-sm"
        />
        <button
          type="button"
          onClick={() => setNewestFirst(!newestFirst)}
          aria-label={newestFirst ? '按创建时间从新到旧排序' : '按创建时间从旧到新排序'}
          title={newestFirst ? '按创建时间从新到旧排序' : '按创建时间从旧到新排序'}
          className="rounded-md border border-border p-2 hover:bg-accent"
        >
          <ArrowDownUp aria-hidden className="h-4 w-4" />
        </button>
      </div>
      {empty ? (
        <div className="flex flex-col items-center gap-2 py-10 text-muted-foreground" data-testid="orders-empty">
          {emptyPicture && <img src={emptyPicture} alt="" className="h-32" />}
          <span>暂无订单</span>
        </div>
      ) : (
        <DataTable label="我的订单" columns={COLUMNS} rows={rows} rowKey={(o, i) => o.order_no ?? String(i)} status={status} />
      )}
      {!empty && <OrderPager page={Math.min(page, pages)} pages={pages} onPage={setPage} />}
    </div>
  );
}
