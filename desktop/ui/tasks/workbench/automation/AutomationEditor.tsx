import { useState } from 'react';
import { changes } from '../../../shell/api';
import type { TaskRecord } from '../../model/record';
import { DateTimePicker } from '../../calendar/pickers/DateTimePicker';
import { automationMode } from '../../time/schedule';
import { automationBody, automationKey, initialValues, MODE_BUTTONS, MODE_SUMMARY, needsExecutor, NO_EXECUTOR_WARNING, type AutomationValues } from './automationForm';

/** "自动化": starts over whenever the device's copy of the automation changes. */
export function AutomationEditor({ task, compact }: { task: TaskRecord; compact: boolean }) {
  return <Form key={automationKey(task)} task={task} compact={compact} />;
}

function Form({ task, compact }: { task: TaskRecord; compact: boolean }) {
  const [values, setValues] = useState<AutomationValues>(() => initialValues(task));
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  const set = (patch: Partial<AutomationValues>) => setValues((current) => ({ ...current, ...patch }));
  const save = async () => {
    const built = automationBody(task, values);
    if ('error' in built) return setError(built.error);
    setError('');
    setSaving(true);
    try {
      await changes.updateTask(task.id, built.body);
    } catch (failure) {
      setError(String((failure as Error)?.message ?? ''));
    } finally {
      setSaving(false);
    }
  };
  const input = 'w-16 rounded border border-border bg-background px-2 py-0.5';
  return (
    <section className="rounded-md border border-border p-3 text-sm" data-testid="automation-editor">
      <div className="flex items-center gap-2">
        <h3 className="font-medium">自动化</h3>
        {compact && <span className="text-xs text-muted-foreground">{MODE_SUMMARY[automationMode(task.automation_mode)]}</span>}
      </div>
      <div className="mt-2 flex gap-1" role="group">
        {MODE_BUTTONS.map((button) => (
          <button
            key={button.label}
            type="button"
            aria-pressed={values.mode === button.mode}
            className={`rounded border border-border px-3 py-0.5 ${values.mode === button.mode ? 'bg-primary text-primary-foreground' : ''}`}
            onClick={() => {
              set({ mode: button.mode });
              setError('');
            }}
          >
            {button.label}
          </button>
        ))}
      </div>
      <div className="mt-2 flex flex-wrap items-center gap-1">
        {values.mode === 'schedule_once' && <DateTimePicker value={values.onceAt} onChange={(onceAt) => set({ onceAt })} placeholder="请选择日期和时间" />}
        {values.mode === 'schedule' && (
          <>
            每天 <input aria-label="时" className={input} type="number" min={0} max={23} value={values.hour} onChange={(e) => set({ hour: e.target.value })} /> 时
            <input aria-label="分" className={input} type="number" min={0} max={59} value={values.minute} onChange={(e) => set({ minute: e.target.value })} /> 分
          </>
        )}
        {values.mode === 'heartbeat' && (
          <>
            每 <input aria-label="秒" className={`${input} w-24`} type="number" min={1} value={values.intervalSeconds} onChange={(e) => set({ intervalSeconds: e.target.value })} /> 秒运行一次
          </>
        )}
      </div>
      {needsExecutor(task, values.mode) && <div className="mt-2 text-xs text-amber-600 dark:text-amber-400">{NO_EXECUTOR_WARNING}</div>}
      {error && (
        <div className="mt-2 text-xs text-red-600 dark:text-red-400" data-testid="automation-error">
          {error}
        </div>
      )}
      <button type="button" disabled={saving} className="mt-2 rounded-md bg-primary px-3 py-1 text-primary-foreground disabled:opacity-60" onClick={save}>
        {saving ? '保存中…' : compact ? '保存' : '保存自动化'}
      </button>
    </section>
  );
}
