import { useState } from 'react';
import { ApiError, changes } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { cardDate, categoryOf, sourceLine, type Memory } from './memoryModel';

/** Why an edit failed: the server's message for a refused value, else a retry hint. */
export function editFailure(error: unknown): string {
  return error instanceof ApiError && error.status === 400 && error.serverMessage ? error.serverMessage : '请稍后再试';
}

export function MemoryCard({ memory, clamp }: { memory: Memory; clamp: boolean }) {
  const [editing, setEditing] = useState(false);
  const [text, setText] = useState(memory.content ?? '');
  const [saving, setSaving] = useState(false);
  const category = categoryOf(memory.category);
  const save = async () => {
    if (!text.trim()) return;
    setSaving(true);
    try {
      await changes.updateMemory(memory.id, text);
      setEditing(false);
    } catch (error) {
      notices.error('没能改好这条', editFailure(error));
    } finally {
      setSaving(false);
    }
  };
  const forget = async () => {
    const message = `忘掉后助理不会再照这条办事：${memory.title ? `${memory.title}：` : ''}${memory.content ?? ''}`;
    if (!(await dialogs.confirm('让助理忘掉这条？', { message, confirmLabel: '忘掉', danger: true }))) return;
    try {
      await changes.deleteMemory(memory.id);
    } catch {
      notices.error('没能忘掉这条', '请稍后再试');
    }
  };
  return (
    <article className="flex min-h-0 flex-col rounded-lg border border-border bg-card p-3 text-sm text-card-foreground" data-testid="memory-card">
      <div className="flex items-center gap-2 text-xs">
        <span className="rounded-full px-2 py-0.5" style={{ background: category.bg, color: category.fg }}>
          {category.label}
        </span>
        {memory.subject?.trim() && <span>{`「${memory.subject.trim()}」`}</span>}
        <span className="ml-auto text-muted-foreground">{cardDate(memory.created_at)}</span>
      </div>
      {memory.title && <div className="mt-1 font-medium">{memory.title}</div>}
      {editing ? (
        <>
          <textarea aria-label="记忆内容" className="mt-1 flex-1 rounded border border-border bg-background p-1" value={text} onChange={(event) => setText(event.target.value)} />
          <div className="mt-1 flex justify-end gap-2 text-xs">
            <button type="button" onClick={() => (setEditing(false), setText(memory.content ?? ''))}>
              取消
            </button>
            <button type="button" disabled={saving || !text.trim()} className="rounded bg-primary px-2 py-0.5 text-primary-foreground disabled:opacity-50" onClick={save}>
              保存
            </button>
          </div>
        </>
      ) : (
        <div className={`mt-1 whitespace-pre-wrap ${clamp ? 'line-clamp-3' : ''}`}>{memory.content}</div>
      )}
      <div className="mt-auto flex items-center gap-2 pt-1 text-xs text-muted-foreground">
        <span className="truncate">{sourceLine(memory)}</span>
        {!editing && (
          <span className="ml-auto flex shrink-0 gap-2">
            <button type="button" onClick={() => setEditing(true)}>
              改一下
            </button>
            <button type="button" onClick={forget}>
              忘掉这条
            </button>
          </span>
        )}
      </div>
    </article>
  );
}
