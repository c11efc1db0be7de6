// Who is signed in, the balance (credits when Home bills the account, else gateway quota) and the
// models the device offers per capability.
import { useQuery } from '@tanstack/react-query';
import { RefreshCw } from 'lucide-react';
import { markStale, modelLabel, queries } from '../../shell/api';
import { useSessionStore } from '../../shell/session';
import { ActionButton, Notice, SectionTitle, Tile } from '../common';
import { CreditOverview, useCloudUserId } from '../billing/CreditOverview';
import { messageOf } from '../messageOf';
import { billedByHome, quotaText } from './quota';

interface AccountRecord {
  available?: boolean;
  error?: string;
  balance?: { total?: unknown; used?: unknown; remaining?: unknown };
  profile?: { display_name?: string; username?: string; email?: string; request_count?: number };
}

type ModelEntry = { id?: string; label?: string };

function QuotaTiles({ account }: { account: AccountRecord }) {
  const tiles: [string, unknown][] = [
    ['总额度 (quota)', account.balance?.total],
    ['已用 (quota)', account.balance?.used],
    ['剩余 (quota)', account.balance?.remaining],
  ];
  const profile = account.profile ?? {};
  return (
    <>
      <div className="grid grid-cols-3 gap-3" data-testid="quota-tiles">
        {tiles.map(([label, value]) => (
          <Tile key={label} label={label} value={quotaText(value)} />
        ))}
      </div>
      <div className="mt-3 rounded-lg border border-border bg-card p-4 text-sm text-card-foreground">
        <div className="font-medium">{profile.display_name || profile.username || '账户'}</div>
        {profile.email && <div className="text-muted-foreground">{profile.email}</div>}
        <div className="text-muted-foreground">调用次数 {profile.request_count ?? '—'}</div>
      </div>
    </>
  );
}

function labelsOf(entries: unknown): string {
  const list = Array.isArray(entries) ? (entries as ModelEntry[]) : [];
  return list.map((m) => m?.label || m?.id || '').filter(Boolean).join('、') || '—';
}

function ModelRows() {
  const models = useQuery(queries.models());
  const gen = useQuery(queries.genModels());
  const chat = models.data as { models?: unknown[]; labels?: Record<string, string> } | undefined;
  const g = gen.data?.lists ?? {};
  const rows: [string, string][] = [
    ['对话', (chat?.models ?? []).map((m) => modelLabel(chat?.labels, String(m))).join('、') || '—'],
    ['图像生成', labelsOf(g.image)],
    ['视频生成', labelsOf(g.video)],
    ['向量', labelsOf(g.embedding)],
    ['语音合成', labelsOf(g.audio)],
    ['实时语音', labelsOf(g.realtime_voice)],
  ];
  return (
    <section className="mt-6">
      <SectionTitle>可用模型</SectionTitle>
      <dl className="grid grid-cols-[6rem_1fr] gap-y-2 text-sm" data-testid="model-rows">
        {rows.map(([label, value]) => (
          <div key={label} className="contents">
            <dt className="text-muted-foreground">{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
    </section>
  );
}

export function AccountSection() {
  const user = useSessionStore((state) => state.user);
  const userId = useCloudUserId();
  const account = useQuery(queries.account());
  const summary = useQuery(queries.creditSummary(userId));
  const homeBilling = billedByHome(summary.data);
  const record = (account.data ?? {}) as AccountRecord;
  const refresh = () => {
    void account.refetch();
    void summary.refetch();
    if (homeBilling) {
      void markStale('credit-lots', userId);
      void markStale('credit-usage', userId);
    }
  };
  const name = user?.display_name || user?.username || '—';
  // A failed request reads like an unavailable record: the section stays and says why.
  const unavailable = account.isError || (account.data !== undefined && record.available === false);
  const unavailableText = record.error || (account.isError ? messageOf(account.error) : '');
  return (
    <div data-testid="account-section">
      <div className="mb-4 flex items-start justify-between gap-4">
        <div className="text-sm">
          <div>已登录：{name}</div>
          {!homeBilling && (
            <p className="mt-1 text-muted-foreground">账户、用量与余额经设备端的网关服务查询，客户端不会直接连接网关。</p>
          )}
        </div>
        <ActionButton busy={account.isFetching || summary.isFetching} icon={<RefreshCw aria-hidden className="h-4 w-4" />} onClick={refresh}>
          {' 刷新'}
        </ActionButton>
      </div>
      {(account.isPending || summary.isPending) && <p className="text-sm text-muted-foreground">加载中…</p>}
      {unavailable && (
        <Notice tone="warn" testId="account-unavailable">
          <p className="font-medium">账户信息暂时获取失败</p>
          <p>多为会话已过期（LLM 对话仍可正常使用）。请点「刷新」重试；若仍不行，退出账号重新登录即可恢复。</p>
          {unavailableText && <p className="mt-1 text-xs">{unavailableText}</p>}
        </Notice>
      )}
      {homeBilling && <CreditOverview />}
      {!homeBilling && record.available === true && <QuotaTiles account={record} />}
      <ModelRows />
    </div>
  );
}
