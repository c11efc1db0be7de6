// "开发者认证": the application to publish in the community.
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { errorText } from '../errorText';
import { fieldClass, primaryButton } from '../ui/buttons';
import { applicationErrors, type Application } from './developerRules';

type Field = keyof Application;

const FIELDS: { key: Field; label: string; placeholder?: string; limit: number; multiline?: boolean }[] = [
  { key: 'namespace', label: '命名空间（唯一，仅英文）', placeholder: '例如acme', limit: 64 },
  { key: 'display_name', label: '显示名', placeholder: '例如Acme工作室', limit: 64 },
  { key: 'bio', label: '简介（可选）', limit: 500, multiline: true },
];

export function ApplicationForm({ rejected }: { rejected: string | null }) {
  const [type, setType] = useState<'personal' | 'enterprise'>('personal');
  const [form, setForm] = useState<Application>({ namespace: '', display_name: '', bio: '' });
  const [shown, setShown] = useState<Partial<Record<Field, boolean>>>({});
  const [taken, setTaken] = useState('');
  const [busy, setBusy] = useState(false);
  const errors = applicationErrors(form);
  const submit = async () => {
    setShown({ namespace: true, display_name: true, bio: true });
    setTaken('');
    if (Object.keys(errors).length > 0) return;
    setBusy(true);
    try {
      const reply = await api.market.dev.apply({ namespace: form.namespace.trim(), display_name: form.display_name.trim(), bio: form.bio.trim(), type });
      if (!reply.success) return setTaken(reply.message || 'namespace 可能已被占用。');
      notices.success('已提交', '认证申请已提交，等待管理员审核。');
      await markStale('market-dev-me');
    } catch (error) {
      await dialogs.alert('申请失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="mx-auto flex w-full max-w-xl flex-col gap-4 overflow-y-auto p-6" data-testid="developer-application">
      {rejected !== null && (
        <p className="rounded-md border border-amber-500/40 bg-amber-500/10 px-3 py-2 text-sm text-amber-700 dark:text-amber-300">
          {rejected.trim() ? `上次申请被驳回：${rejected.trim()}。可修改后重新提交。` : '上次申请被驳回。可修改后重新提交。'}
        </p>
      )}
      <div>
        <h2 className="text-lg font-semibold text-foreground">开发者认证</h2>
        <p className="text-sm text-muted-foreground">提交基础资料，审核通过后即可向社区发布项目。</p>
      </div>
      <div className="flex gap-2">
        {(['personal', 'enterprise'] as const).map((value) => (
          <button
            key={value}
            type="button"
            aria-pressed={type === value}
            className={`rounded-md px-4 py-1.5 text-sm ${type === value ? 'bg-primary text-primary-foreground' : 'border border-border'}`}
            onClick={() => setType(value)}
          >
            {value === 'personal' ? '个人' : '企业'}
          </button>
        ))}
      </div>
      {FIELDS.map((field) => {
        const Input = field.multiline ? 'textarea' : 'input';
        const error = shown[field.key] ? errors[field.key] : undefined;
        return (
          <label key={field.key} className="flex flex-col gap-1 text-sm text-foreground">
            <span className="flex justify-between">
              {field.label}
              <span className="text-xs text-muted-foreground">{`${Array.from(form[field.key]).length}/${field.limit}`}</span>
            </span>
            <Input
              className={fieldClass}
              placeholder={field.placeholder}
              value={form[field.key]}
              onChange={(event) => setForm({ ...form, [field.key]: event.target.value })}
              onBlur={() => setShown({ ...shown, [field.key]: true })}
            />
            {error && <span className="text-xs text-red-600 dark:text-red-400">{error}</span>}
            {field.key === 'namespace' && taken && <span className="text-xs text-red-600 dark:text-red-400">{taken}</span>}
          </label>
        );
      })}
      <button type="button" className={primaryButton} disabled={busy} onClick={() => void submit()}>
        提交认证申请
      </button>
      <p className="text-xs text-muted-foreground">认证成为开发者后，可把你的助理/Skills/MCP/应用提交到社区市场。</p>
      <p className="text-xs text-muted-foreground">官方由平台授予</p>
    </div>
  );
}
