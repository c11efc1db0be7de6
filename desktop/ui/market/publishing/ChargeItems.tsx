// "扣费编号（按次计费）": the project's charge items and the application for a new one.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { api, markStale } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { errorText } from '../errorText';
import { fieldClass, primaryButton } from '../ui/buttons';
import { VirtualList } from '../ui/VirtualList';
import { chargePrice } from './ossUpload';

interface ChargeItem {
  id?: string | number;
  item_id?: string | number;
  name?: string;
  code?: string;
  price?: number;
  status?: number;
  reason?: string;
}

const STATUS: Record<number, string> = { 1: '待审核', 2: '已通过', 3: '已驳回', 4: '已停用' };

export function ChargeItems({ projectId }: { projectId: string | number }) {
  const items = useQuery({
    queryKey: ['market-dev-charge-items'],
    queryFn: async () => {
      const data = (await api.market.dev.chargeItems()).data;
      return (Array.isArray(data) ? data : []) as ChargeItem[];
    },
  });
  const [name, setName] = useState('');
  const [price, setPrice] = useState('');
  const [note, setNote] = useState('');
  const [busy, setBusy] = useState(false);
  const mine = (items.data ?? []).filter((item) => String(item.item_id) === String(projectId));
  const apply = async () => {
    if (!name.trim()) return void dialogs.alert('请填写', '计费项名称必填(会显示在用户消费日志里)。');
    const amount = chargePrice(price);
    if (amount === null) return void dialogs.alert('请填写', '单价必须是大于 0 的金额(元/次)。');
    setBusy(true);
    try {
      const reply = await api.market.dev.createChargeItem({ item_id: projectId, name: name.trim(), description: note.trim(), price: amount });
      if (!reply.success) return void (await dialogs.alert('申请失败', reply.message));
      setName('');
      setPrice('');
      setNote('');
      notices.success('已提交', `扣费编号 ${String((reply.data as { code?: unknown } | null)?.code ?? '')} 已提交平台审核,通过后即可在应用后端使用。`);
      await markStale('market-dev-charge-items');
    } catch (error) {
      await dialogs.alert('申请失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <section className="flex flex-col gap-3 rounded-lg border border-border p-4" data-testid="charge-items">
      <div>
        <h3 className="text-sm font-semibold text-foreground">扣费编号（按次计费）</h3>
        <p className="text-xs text-muted-foreground">应用内收费动作须先在此申请扣费编号(名称+单价),经平台审核通过后,应用后端凭编号调桥扣费;金额一律按审核定价,不可自报。</p>
      </div>
      {mine.length > 0 && (
        <VirtualList items={mine} rowHeight={40} keyOf={(item) => String(item.id ?? item.code)} className="max-h-56">
          {(item) => (
            <div className="flex flex-wrap gap-3 border-b border-border py-2 text-sm">
              <span className="text-foreground">{item.name}</span>
              <code className="text-xs">{item.code}</code>
              <span>{`¥${item.price ?? 0}/次`}</span>
              <span className="text-muted-foreground">{STATUS[item.status ?? 0] ?? ''}</span>
              {(item.status === 3 || item.status === 4) && item.reason && <span className="text-xs text-red-600 dark:text-red-400">{item.reason}</span>}
            </div>
          )}
        </VirtualList>
      )}
      <div className="grid grid-cols-2 gap-2">
        <input className={fieldClass} placeholder="计费项名称（如 发布作品）" value={name} onChange={(event) => setName(event.target.value)} />
        <input className={fieldClass} placeholder="单价（元/次，如 0.2）" inputMode="decimal" value={price} onChange={(event) => setPrice(event.target.value)} />
        <input className={`${fieldClass} col-span-2`} placeholder="说明（选填，供审核参考）" value={note} onChange={(event) => setNote(event.target.value)} />
      </div>
      <button type="button" className={`${primaryButton} self-start`} disabled={busy} onClick={() => void apply()}>
        {busy ? '提交中…' : '申请扣费编号'}
      </button>
    </section>
  );
}
