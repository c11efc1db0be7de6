// The account's credits: debt notice, tiles, credit batches and usage records.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { queries } from '../../shell/api';
import { useSessionStore } from '../../shell/session';
import { DataTable, type Column } from '../../shared/DataTable';
import { Notice, SectionTitle, Tile } from '../common';
import { creditText, dateTimeText, expiryText, modelText, sourceText, usageAmountText, type UsageRecord } from './formats';
import { Pager, usePageCount } from './Pager';

export const CREDIT_PAGE_SIZE = 20;

interface Summary {
  available_micro?: number;
  available_credits?: string;
  debt_micro?: number;
  debt_credits?: string;
  next_expire_at?: string;
  next_expire_micro?: number;
  next_expire_credits?: string;
}

interface Batch {
  source?: string;
  remaining_micro?: number;
  remaining_credits?: string;
  total_micro?: number;
  total_credits?: string;
  expires_at?: string;
  created_at?: string;
}

interface UsageRow extends UsageRecord {
  request_id?: string;
  created_at?: string;
  charged_micro?: number;
  charged_credits?: string;
}

interface PageReply<T> {
  items?: T[];
  total?: number;
}

export const useCloudUserId = () => useSessionStore((state) => state.cloudUser?.id);

const BATCH_COLUMNS: Column<Batch>[] = [
  { key: 'source', header: '来源', cell: (b) => sourceText(b.source) },
  {
    key: 'amount',
    header: '剩余 / 总量',
    cell: (b) => `${creditText(b.remaining_micro)} / ${creditText(b.total_micro)}`,
    title: (b) => (b.remaining_credits || b.total_credits ? `${b.remaining_credits ?? ''} / ${b.total_credits ?? ''}` : undefined),
  },
  { key: 'expires', header: '到期', cell: (b) => expiryText(b.expires_at) },
  { key: 'created', header: '获得时间', cell: (b) => dateTimeText(b.created_at) },
];

const USAGE_COLUMNS: Column<UsageRow>[] = [
  { key: 'time', header: '时间', cell: (u) => dateTimeText(u.created_at) },
  { key: 'model', header: '模型', cell: (u) => modelText(u) },
  { key: 'charged', header: '消耗积分', cell: (u) => creditText(u.charged_micro), title: (u) => u.charged_credits },
  { key: 'amount', header: '用量', cell: (u) => usageAmountText(u) },
];

function statusLine(query: { isPending: boolean; isError: boolean; error: unknown }, rows: unknown[], failed: string, empty: string, useMessage: boolean) {
  if (query.isPending) return '加载中…';
  if (query.isError) return (useMessage && query.error instanceof Error && query.error.message) || failed;
  return rows.length ? undefined : empty;
}

function PagedCredits<Row>({ kind, title, columns, failed, empty, pagerLabel, useMessage }: {
  kind: 'creditLots' | 'creditUsage';
  title: string;
  columns: Column<Row>[];
  failed: string;
  empty: string;
  pagerLabel: string;
  useMessage: boolean;
}) {
  const userId = useCloudUserId();
  const [page, setPage] = useState(1);
  // The previous page stays while the next loads, but never another account's page.
  const query = useQuery({
    ...queries[kind](userId, page, CREDIT_PAGE_SIZE),
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === userId ? previous : undefined),
  });
  const reply = query.data as PageReply<Row> | undefined;
  const rows = reply?.items ?? [];
  const pages = usePageCount(reply?.total, CREDIT_PAGE_SIZE, page, setPage);
  return (
    <section className="mt-6">
      <SectionTitle>{title}</SectionTitle>
      <DataTable
        label={title}
        columns={columns}
        rows={rows}
        rowKey={(_, i) => `${page}:${i}`}
        status={statusLine(query, rows, failed, empty, useMessage)}
      />
      <Pager label={pagerLabel} page={Math.min(page, pages)} pages={pages} loading={query.isFetching} onPage={setPage} />
    </section>
  );
}

export function CreditOverview() {
  const userId = useCloudUserId();
  const { data } = useQuery(queries.creditSummary(userId));
  const summary = (data ?? {}) as Summary;
  const debt = Number(summary.debt_micro) || 0;
  return (
    <div data-testid="credit-overview">
      {debt > 0 && (
        <Notice tone="warn" testId="credit-debt">
          <p className="font-medium">账户待补 {creditText(debt)} 积分,充值后可继续使用</p>
          <p>充值到账后会先补上待补积分,剩余部分可正常使用。</p>
        </Notice>
      )}
      <div className="mt-4 grid grid-cols-3 gap-3">
        <Tile label="可用积分" value={creditText(summary.available_micro)} title={summary.available_credits} />
        <Tile label="待补积分" value={creditText(summary.debt_micro)} title={summary.debt_credits} />
        {summary.next_expire_at ? (
          <Tile label={`最近到期(${dateTimeText(summary.next_expire_at)})`} value={creditText(summary.next_expire_micro)} title={summary.next_expire_credits} />
        ) : (
          <Tile label="最近到期" value="暂无" />
        )}
      </div>
      <PagedCredits<Batch>
        kind="creditLots"
        title="积分包"
        columns={BATCH_COLUMNS}
        failed="积分包加载失败"
        empty="暂无可用积分包"
        pagerLabel="积分包分页"
        useMessage
      />
      <PagedCredits<UsageRow>
        kind="creditUsage"
        title="用量明细"
        columns={USAGE_COLUMNS}
        failed="用量明细加载失败"
        empty="暂无用量记录"
        pagerLabel="用量明细分页"
        useMessage={false}
      />
    </div>
  );
}
