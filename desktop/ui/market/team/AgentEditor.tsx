// The agent editor: identity, model, persona, temperature, opening and tags, with a live preview.
import { useQuery } from '@tanstack/react-query';
import { queries, modelLabel } from '../../shell/api';
import { fieldClass } from '../ui/buttons';
import { CroppedImageInput } from '../ui/CroppedImageInput';
import { avatarLetter, isVoiceEnrollment, TEMPERATURE_STEPS, type AgentDraft } from './agentDraft';

const modelId = (entry: unknown): string => (typeof entry === 'string' ? entry : typeof (entry as { id?: unknown })?.id === 'string' ? (entry as { id: string }).id : '');

function Avatar({ avatar, name, size }: { avatar: string; name: string; size: number }) {
  const image = /^(data:image\/|https?:\/\/|\/)/i.test(avatar);
  if (image) return <img src={avatar} alt="" referrerPolicy="no-referrer" style={{ width: size, height: size }} className="rounded-full object-cover" />;
  return (
    <span style={{ width: size, height: size, fontSize: size * 0.5 }} className="flex items-center justify-center rounded-full bg-muted">
      {avatar || avatarLetter(name)}
    </span>
  );
}

function QuestionRow({ value, onChange, onRemove }: { value: string; onChange(value: string): void; onRemove(): void }) {
  return (
    <div className="flex items-start gap-2">
      <textarea
        rows={1}
        className={`${fieldClass} min-h-[36px] resize-none [field-sizing:content]`}
        placeholder="写作，办公，编程"
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
      <button type="button" className="px-2 py-1.5 text-xs text-muted-foreground hover:text-red-600" onClick={onRemove}>
        删除问题
      </button>
    </div>
  );
}

export function AgentEditor({ draft, onChange }: { draft: AgentDraft; onChange(draft: AgentDraft): void }) {
  const models = useQuery(queries.models());
  const set = <K extends keyof AgentDraft>(key: K, value: AgentDraft[K]) => onChange({ ...draft, [key]: value });
  const offered = (models.data?.models ?? []).map(modelId).filter((id) => id && !isVoiceEnrollment(id));
  const labels = models.data?.labels ?? {};
  return (
    <div className="flex min-h-0 flex-1 gap-5 overflow-y-auto" data-testid="agent-editor">
      <div className="flex min-w-0 flex-1 flex-col gap-3">
        <CroppedImageInput what="头像" testId="avatar-file" onPicked={(dataUrl) => set('avatar', dataUrl)}>
          {(open) => (
            <button type="button" className="flex items-center gap-3 self-start text-xs text-muted-foreground" onClick={open}>
              <Avatar avatar={draft.avatar} name={draft.name} size={56} />
              点击头像以修改
            </button>
          )}
        </CroppedImageInput>
        <label className="flex flex-col gap-1 text-sm">
          名称
          <input className={fieldClass} value={draft.name} onChange={(event) => set('name', event.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          描述
          <input className={fieldClass} placeholder="一句话介绍这个助理" value={draft.description} onChange={(event) => set('description', event.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          模型
          <select className={fieldClass} value={draft.model} onChange={(event) => set('model', event.target.value)}>
            <option value="">默认模型</option>
            {offered.map((id) => (
              <option key={id} value={id}>
                {modelLabel(labels, id)}
              </option>
            ))}
          </select>
        </label>
        <label className="flex flex-col gap-1 text-sm">
          助理设定（系统提示词）
          <textarea className={`${fieldClass} min-h-24`} placeholder="你是一个...的助理，请..." value={draft.systemPrompt} onChange={(event) => set('systemPrompt', event.target.value)} />
        </label>
        <div className="flex flex-col gap-1 text-sm">
          <span>{`创意活跃度（temperature）：${draft.temperature.toFixed(1)}`}</span>
          <div className="flex gap-0.5">
            {TEMPERATURE_STEPS.map((value, index) => (
              <button
                key={value}
                type="button"
                aria-label={String(index + 1)}
                title={value.toFixed(1)}
                className={`h-5 flex-1 rounded-sm ${value <= draft.temperature + 1e-9 ? 'bg-primary' : 'bg-muted'}`}
                onClick={() => set('temperature', value)}
              />
            ))}
          </div>
        </div>
        <label className="flex flex-col gap-1 text-sm">
          开场消息
          <textarea className={fieldClass} placeholder="你好，我可以帮你..." value={draft.openingMessage} onChange={(event) => set('openingMessage', event.target.value)} />
        </label>
        <div className="flex flex-col gap-1 text-sm">
          开场问题
          {draft.questions.map((question, index) => (
            <QuestionRow
              key={index}
              value={question}
              onChange={(value) => set('questions', draft.questions.map((q, i) => (i === index ? value : q)))}
              onRemove={() => set('questions', draft.questions.filter((_, i) => i !== index))}
            />
          ))}
          <button type="button" className="self-start text-xs text-primary" onClick={() => set('questions', [...draft.questions, ''])}>
            添加问题
          </button>
        </div>
        <label className="flex flex-col gap-1 text-sm">
          标签（逗号分隔）
          <input className={fieldClass} placeholder="写作, 编程, 翻译" value={draft.tags} onChange={(event) => set('tags', event.target.value)} />
        </label>
      </div>
      <aside className="hidden w-56 shrink-0 flex-col gap-2 rounded-lg border border-border p-4 md:flex">
        <span className="text-xs text-muted-foreground">预览助理效果</span>
        <Avatar avatar={draft.avatar} name={draft.name} size={48} />
        <span className="font-medium text-foreground">{draft.name.trim() || '未命名助理'}</span>
        <span className="text-xs text-muted-foreground">{draft.description || '暂无描述'}</span>
        <span className="mt-2 self-start rounded-md bg-primary px-3 py-1 text-xs text-primary-foreground">聊天</span>
      </aside>
    </div>
  );
}
