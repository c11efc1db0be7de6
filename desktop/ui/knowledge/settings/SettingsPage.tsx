// A library's own settings: read once, edited as a form, saved whole.
import { useEffect, useState, type ReactNode } from 'react';
import { api } from '../../shell/api';
import { notices } from '../../shell/state';
import { failureMessage } from '../common/failure';
import { Button } from '../common/ui';
import {
  CHUNK_FIELDS, DEFAULT_SETTINGS, RETRIEVAL_FIELDS, addTag, isChanged, numbersValid, readSettings,
  type LibrarySettings, type NumberField,
} from './settingsForm';

interface Props {
  libId: string;
  onSaved(): void;
}

const inputClass = 'w-full rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring invalid:border-destructive';

function Section({ title, note, children }: { title: string; note?: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3 rounded-lg border border-border p-4">
      <div>
        <h3 className="text-sm font-semibold">{title}</h3>
        {note && <p className="text-xs text-muted-foreground">{note}</p>}
      </div>
      {children}
    </section>
  );
}

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span className="text-muted-foreground">{label}</span>
      {children}
    </label>
  );
}

const LANGUAGES = [
  ['auto', '自动检测'],
  ['zh-CN', '中文'],
  ['en', 'English'],
] as const;

const INDEX_MODES = [
  ['quality', '高质量', '使用嵌入模型进行语义召回。'],
  ['economy', '经济', '使用本地关键词检索，不调用嵌入模型。'],
] as const;

export function SettingsPage({ libId, onSaved }: Props) {
  const [form, setForm] = useState<LibrarySettings>(DEFAULT_SETTINGS);
  const [saved, setSaved] = useState<LibrarySettings>(DEFAULT_SETTINGS);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [message, setMessage] = useState('');
  const [tagText, setTagText] = useState('');

  useEffect(() => {
    let current = true;
    api.getKnowledgeLibrarySettings(libId).then(
      (reply) => {
        if (!current) return;
        const record = readSettings(reply);
        setForm(record);
        setSaved(record);
        setLoading(false);
      },
      (error) => {
        if (!current) return;
        setMessage(failureMessage(error, '读取配置失败'));
        setLoading(false);
      },
    );
    return () => {
      current = false;
    };
  }, [libId]);

  const set = <K extends keyof LibrarySettings>(key: K, value: LibrarySettings[K]) => setForm((f) => ({ ...f, [key]: value }));

  async function save() {
    setSaving(true);
    try {
      const record = readSettings(await api.updateKnowledgeLibrarySettings(libId, form));
      setForm(record);
      setSaved(record);
      setMessage('');
      notices.success('配置已保存');
      onSaved();
    } catch (error) {
      setMessage(failureMessage(error, '保存配置失败'));
    } finally {
      setSaving(false);
    }
  }

  const numberInput = (field: NumberField) => (
    <Field key={field.key} label={field.label}>
      <input
        type="number"
        className={inputClass}
        aria-label={field.label}
        min={field.min}
        max={field.max}
        step={field.step}
        value={Number.isFinite(form[field.key]) ? form[field.key] : ''}
        onChange={(event) => set(field.key, event.target.valueAsNumber)}
      />
    </Field>
  );

  const check = (key: 'normalize_whitespace' | 'remove_urls', label: string) => (
    <label className="flex items-center gap-2 text-sm">
      <input type="checkbox" checked={!!form[key]} onChange={(event) => set(key, event.target.checked)} />
      {label}
    </label>
  );

  const canSave = isChanged(form, saved) && !saving && numbersValid(form);
  return (
    <div className="flex min-h-0 flex-1 gap-4 overflow-y-auto p-5" data-testid="knowledge-settings">
      <div className="flex min-w-0 flex-1 flex-col gap-4">
        <header className="flex items-center gap-3">
          <div className="mr-auto">
            <h2 className="text-base font-semibold">配置</h2>
            <p className="text-xs text-muted-foreground">这些设置仅应用于当前知识库。</p>
          </div>
          <Button tone="primary" disabled={!canSave} onClick={save}>
            {saving ? '保存中' : '保存配置'}
          </Button>
        </header>
        {loading && <p className="text-sm text-muted-foreground">正在读取配置…</p>}
        {message && <p className="text-sm text-destructive" data-testid="knowledge-settings-message">{message}</p>}
        <Section title="基础信息">
          <Field label="名称">
            <input className={inputClass} aria-label="名称" value={form.name} onChange={(e) => set('name', e.target.value)} />
          </Field>
          <Field label="描述">
            <textarea className={inputClass} aria-label="描述" placeholder="描述此知识库的用途" value={form.description} onChange={(e) => set('description', e.target.value)} />
          </Field>
          <Field label="语言">
            <select className={inputClass} aria-label="语言" value={form.language} onChange={(e) => set('language', e.target.value)}>
              {LANGUAGES.map(([value, label]) => (
                <option key={value} value={value}>{label}</option>
              ))}
            </select>
          </Field>
        </Section>
        <Section title="分段设置" note="保存后将在下一次解析时按此规则生成实际分段。">
          <Field label="分段标识符">
            <input className={`${inputClass} font-mono`} aria-label="分段标识符" value={form.delimiter} onChange={(e) => set('delimiter', e.target.value)} />
          </Field>
          <div className="grid grid-cols-2 gap-3">{CHUNK_FIELDS.map(numberInput)}</div>
          {check('normalize_whitespace', '替换连续空格、换行符和制表符')}
          {check('remove_urls', '删除 URL 和电子邮件地址')}
        </Section>
        <Section title="索引方式">
          <div className="grid grid-cols-2 gap-3" role="radiogroup" aria-label="索引方式">
            {INDEX_MODES.map(([value, label, hint]) => (
              <button
                key={value}
                type="button"
                role="radio"
                aria-checked={form.index_mode === value}
                className={`rounded-lg border p-3 text-left ${form.index_mode === value ? 'border-primary bg-primary/10' : 'border-border hover:bg-accent'}`}
                onClick={() => set('index_mode', value)}
              >
                <div className="text-sm font-medium">{label}</div>
                <div className="text-xs text-muted-foreground">{hint}</div>
              </button>
            ))}
          </div>
        </Section>
        <Section title="检索设置">
          <div className="rounded-md bg-muted p-3 text-xs">
            <div className="font-medium">嵌入模型</div>
            <div className="text-muted-foreground">使用设备当前启用的嵌入模型；此项由设备统一管理。</div>
          </div>
          <div className="grid grid-cols-3 gap-3">{RETRIEVAL_FIELDS.map(numberInput)}</div>
        </Section>
        <Section title="标签">
          <div className="flex flex-wrap gap-2">
            {form.tags.map((tag) => (
              <button key={tag} type="button" className="rounded-full bg-accent px-2 py-0.5 text-xs" onClick={() => set('tags', form.tags.filter((t) => t !== tag))}>
                {`${tag} ×`}
              </button>
            ))}
          </div>
          <div className="flex gap-2">
            <input
              className={inputClass}
              placeholder="输入标签后回车"
              value={tagText}
              onChange={(e) => setTagText(e.target.value)}
              onKeyDown={(e) => {
                if (e.key !== 'Enter' || e.nativeEvent.isComposing) return;
                set('tags', addTag(form.tags, tagText));
                setTagText('');
              }}
            />
            <Button
              onClick={() => {
                set('tags', addTag(form.tags, tagText));
                setTagText('');
              }}
            >
              添加
            </Button>
          </div>
        </Section>
      </div>
      <aside className="hidden w-64 shrink-0 xl:block">
        <div className="rounded-lg border border-border p-4 text-xs">
          <div className="mb-1 text-sm font-semibold">配置说明</div>
          <p className="text-muted-foreground">分块设置将在下一次重嵌当前知识库时生效。保存配置不会修改其他知识库、普通库或其文件。</p>
        </div>
      </aside>
    </div>
  );
}
