// The device's default model per kind of work, chosen from the models the account can use.
import { useQuery } from '@tanstack/react-query';
import { Loader2, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { VirtualList } from '../common/VirtualList';
import { failureMessage } from '../common/failure';
import { Button, IconButton } from '../common/ui';
import {
  CHIPS, SLOTS, chipCount, clearInvalidSlots, filterCandidates, mergeCandidates, readModelSettings,
  type ModelSettings, type SlotKey,
} from './modelCandidates';

export function ModelsPage() {
  const settings = useQuery({ queryKey: ['model-provider-settings'], queryFn: () => api.getModelProviderSettings(), retry: false, staleTime: 0 });
  const models = useQuery(queries.models());
  const gen = useQuery(queries.genModels());
  const [form, setForm] = useState<ModelSettings | null>(null);
  const [slot, setSlot] = useState<SlotKey>('llm');
  const [search, setSearch] = useState('');
  const [chip, setChip] = useState<string>('All');
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState('');
  const cleared = useRef(false);

  const candidates = mergeCandidates(models.data?.models ?? [], gen.data?.lists);

  useEffect(() => {
    if (settings.isSuccess) setForm(readModelSettings(settings.data));
  }, [settings.isSuccess, settings.data]);

  // Clear only when both lists were read: a failed list must not empty a slot that a save would then erase.
  useEffect(() => {
    if (cleared.current || !form || !models.isSuccess || !gen.isSuccess || candidates.length === 0) return;
    cleared.current = true;
    setForm(clearInvalidSlots(form, candidates));
  }, [form, models.isSuccess, gen.isSuccess, candidates]);

  if (!form) return <p className="p-6 text-sm text-muted-foreground">正在读取设备模型设置…</p>;

  async function save() {
    if (!form) return;
    setSaving(true);
    try {
      setForm(readModelSettings(await api.updateModelProviderSettings(form)));
      setMessage('已保存');
    } catch (failure) {
      setMessage(failureMessage(failure, '保存失败'));
    } finally {
      setSaving(false);
    }
  }

  const slotLabel = SLOTS.find((s) => s.key === slot)!.label;
  const shown = filterCandidates(candidates, search, chip);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-5" data-testid="knowledge-models">
      <header className="flex items-center gap-3">
        <div className="mr-auto">
          <h2 className="text-base font-semibold">模型供应商</h2>
          <p className="text-xs text-muted-foreground">设置设备默认模型。它们不会覆盖单个知识库的检索与分块配置。</p>
        </div>
        {message && <span className="text-sm text-muted-foreground" data-testid="models-message">{message}</span>}
        <Button tone="primary" disabled={saving} onClick={save}>
          {saving && <Loader2 size={14} className="animate-spin" />}
          保存
        </Button>
      </header>
      <section className="flex flex-col gap-3">
        <div>
          <h3 className="text-sm font-semibold">设置默认模型</h3>
          <p className="text-xs text-muted-foreground">从当前账号可用的模型中选择（与应用设置-账号与用量一致），保存后将在后续任务中生效。</p>
        </div>
        <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(180px, 1fr))' }}>
          {SLOTS.map(({ key, label, required }) => (
            <button
              key={key}
              type="button"
              data-slot={key}
              aria-pressed={slot === key}
              className={`flex flex-col gap-1 rounded-lg border p-3 text-left ${slot === key ? 'border-primary bg-primary/10' : 'border-border hover:bg-accent'}`}
              onClick={() => setSlot(key)}
            >
              <span className="text-sm font-semibold">
                {label}
                {required && <span className="ml-0.5 text-destructive">*</span>}
              </span>
              <span className="truncate text-sm">{form[key].model || '未配置'}</span>
              <span className="truncate text-xs text-muted-foreground">{form[key].provider || '请选择模型'}</span>
            </button>
          ))}
        </div>
      </section>
      <section className="flex min-h-[320px] flex-col gap-3 rounded-lg border border-border p-4">
        <div className="flex flex-wrap items-center gap-2">
          <h3 className="text-sm font-semibold">可选模型</h3>
          <span className="mr-auto text-xs text-muted-foreground">{`正在为 ${slotLabel} 选择模型`}</span>
          <div className="relative">
            <input
              className="w-56 rounded-md border border-input bg-background px-3 py-1.5 pr-8 text-sm outline-none focus:ring-2 focus:ring-ring"
              placeholder="搜索已配置的模型"
              aria-label="搜索已配置的模型"
              value={search}
              onChange={(e) => setSearch(e.target.value)}
            />
            {search && (
              <IconButton className="absolute right-0 top-0 h-full" aria-label="清除搜索" onClick={() => setSearch('')}>
                <X size={14} />
              </IconButton>
            )}
          </div>
        </div>
        <div className="flex flex-wrap gap-1" role="group">
          {CHIPS.map((name) => (
            <button
              key={name}
              type="button"
              aria-pressed={chip === name}
              className={`rounded-full px-2.5 py-0.5 text-xs ${chip === name ? 'bg-primary text-primary-foreground' : 'bg-muted'}`}
              onClick={() => setChip(name)}
            >
              {name === 'All' ? name : `${name} ${chipCount(candidates, name)}`}
            </button>
          ))}
        </div>
        {shown.length === 0 ? (
          <p className="py-6 text-center text-sm text-muted-foreground">没有找到匹配的已配置模型。</p>
        ) : (
          <VirtualList
            items={shown}
            rowHeight={48}
            className="max-h-96"
            keyOf={(c) => `${c.provider}/${c.id}`}
            render={(c) => (
              <div className="flex h-full items-center gap-2 border-b border-border px-2 text-sm" data-candidate={c.id}>
                <span className="min-w-0 flex-1 truncate">{c.id}</span>
                <span className="text-xs text-muted-foreground">{c.provider}</span>
                {c.capabilities.map((cap) => (
                  <span key={cap} className="rounded bg-accent px-1.5 py-0.5 text-xs">{cap}</span>
                ))}
                <Button className="px-2 py-0.5 text-xs" onClick={() => setForm({ ...form, [slot]: { provider: c.provider, model: c.id } })}>
                  选择
                </Button>
              </div>
            )}
          />
        )}
      </section>
    </div>
  );
}
