// "收益与提现": balances, the split per project, payouts and the payout request.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Dialog } from 'radix-ui';
import { api, markStale } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { errorText } from '../errorText';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { VirtualList } from '../ui/VirtualList';
import { devQueries } from './devQueries';
import { payoutAmount, payoutStatus, type DevProject } from './developerRules';

function PayoutDialog({ balance, onClose }: { balance: number; onClose(): void }) {
  const [amount, setAmount] = useState('');
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const confirm = async () => {
    const checked = payoutAmount(amount, balance);
    if ('error' in checked) return void dialogs.alert('金额无效', checked.error);
    setBusy(true);
    try {
      const reply = await api.market.dev.createPayout(checked.amount, note.trim());
      if (!reply.success) return void (await dialogs.alert('提现失败', reply.message));
      await Promise.all([markStale('market-dev-earning'), markStale('market-dev-payouts')]);
      onClose();
    } catch (error) {
      await dialogs.alert('提现失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content data-testid="payout-dialog" className="fixed left-1/2 top-1/2 z-50 flex w-[min(92vw,420px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl">
          <Dialog.Title className="text-base font-semibold">发起提现</Dialog.Title>
          <Dialog.Description className="text-sm text-muted-foreground">
            可提现余额 <span className="font-semibold text-foreground">{balance}</span> 额度
          </Dialog.Description>
          <label className="flex flex-col gap-1 text-sm">
            提现额度
            <input className={fieldClass} inputMode="decimal" value={amount} onChange={(event) => setAmount(event.target.value)} />
          </label>
          <label className="flex flex-col gap-1 text-sm">
            备注（收款方式/账号等，可选）
            <input className={fieldClass} value={note} onChange={(event) => setNote(event.target.value)} />
          </label>
          <p className="text-xs text-muted-foreground">提现申请提交后进入「申请中」，由平台结算打款到账。</p>
          <div className="flex justify-end gap-2">
            <button type="button" className={plainButton} onClick={onClose}>
              取消
            </button>
            <button type="button" className={primaryButton} disabled={busy} onClick={() => void confirm()}>
              确认提现
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

export function Earnings({ projects }: { projects: readonly DevProject[] }) {
  const earning = useQuery(devQueries.earning());
  const breakdown = useQuery(devQueries.breakdown());
  const payouts = useQuery(devQueries.payouts());
  const [paying, setPaying] = useState(false);
  const balance = earning.data?.balance ?? 0;
  const rows = breakdown.data ?? [];
  const paid = payouts.data ?? [];
  return (
    <div className="flex flex-col gap-4 p-6" data-testid="developer-earnings">
      <div className="flex items-center justify-between">
        <div>
          <h3 className="text-base font-semibold text-foreground">收益与提现</h3>
          <p className="text-sm text-muted-foreground">查看项目分账明细并管理提现申请</p>
        </div>
        <button type="button" className={primaryButton} disabled={balance <= 0} onClick={() => setPaying(true)}>
          发起提现
        </button>
      </div>
      <div className="grid grid-cols-3 gap-3">
        {[
          ['可提现余额（额度）', balance],
          ['累计收益（额度）', earning.data?.total_earned ?? 0],
          ['提现次数', paid.length],
        ].map(([label, value]) => (
          <div key={label} className="rounded-lg border border-border bg-card p-4">
            <div className="text-xs text-muted-foreground">{label}</div>
            <div className="mt-1 text-2xl font-semibold text-foreground">{value}</div>
          </div>
        ))}
      </div>
      <section>
        <h4 className="text-sm font-semibold text-foreground">各项目分账</h4>
        <p className="mb-2 text-xs text-muted-foreground">收益按项目汇总</p>
        {rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">暂无分账记录（应用/助理被调用产生 LLM 用量后按分账比例计入）</p>
        ) : (
          <VirtualList items={rows} rowHeight={36} keyOf={(row) => String(row.app_id)} className="max-h-64">
            {(row) => (
              <div className="flex gap-3 border-b border-border py-2 text-sm">
                <span className="flex-1 text-foreground">{projects.find((p) => p.identifier === row.app_id)?.name ?? row.app_id}</span>
                <span className="text-muted-foreground">{`${row.count ?? 0} 次调用`}</span>
                <span className="text-foreground">{`${row.share ?? 0} 额度`}</span>
              </div>
            )}
          </VirtualList>
        )}
      </section>
      <section>
        <h4 className="text-sm font-semibold text-foreground">提现记录</h4>
        <p className="mb-2 text-xs text-muted-foreground">最新申请优先显示</p>
        {paid.length === 0 ? (
          <p className="text-sm text-muted-foreground">暂无提现记录（提现为创建申请记录；实际打款到账由平台结算处理。）</p>
        ) : (
          <VirtualList items={paid} rowHeight={36} keyOf={(row) => `${row.created_time}:${row.amount}:${row.note}`} className="max-h-64">
            {(row) => (
              <div className="flex gap-3 border-b border-border py-2 text-sm">
                <span className="flex-1 text-foreground">{`${row.amount ?? 0} 额度`}</span>
                <span className="text-muted-foreground">{payoutStatus(row.status)}</span>
              </div>
            )}
          </VirtualList>
        )}
      </section>
      <p className="text-xs text-muted-foreground">提现为创建申请记录；实际打款到账由平台结算处理。</p>
      {paying && <PayoutDialog balance={balance} onClose={() => setPaying(false)} />}
    </div>
  );
}
