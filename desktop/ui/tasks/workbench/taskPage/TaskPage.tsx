import { useQueries, useQuery } from '@tanstack/react-query';
import { useEffect, useRef, useState } from 'react';
import { changes, queries } from '../../../shell/api';
import { useSessionStore } from '../../../shell/session';
import { useUiStore, type AgentRecord } from '../../../shell/state';
import { taskPageButton } from '../../model/operations';
import { shortCode } from '../../model/order';
import { displayStatus, readConfig, taskTitle, type RunRecord, type TaskRecord } from '../../model/record';
import { badgeWord, executorName, priorityName, runWord } from '../../model/vocabulary';
import { deviceTimeText } from '../../time/deviceTime';
import { AutomationEditor } from '../automation/AutomationEditor';
import { BoundAccounts } from '../accounts/BoundAccounts';
import { LazyMarkdown } from '../../../shared/markdown';
import { confirmAndDelete, runOperation } from '../taskActions';
import { Dependencies } from './Dependencies';
import { orderChildren, readDeps, type DepRecord } from './dependencyModel';
import { Drawer } from './Drawer';
import { activityLines, childSummary, creatorLine, skillNames, subagentScopeWord, subagentStatusWord, todayChildren } from './pageModel';
import { useRunQueueStore } from '../../../shell/live/runQueue';
import { referenceTime, rewriteTimes } from '../../time/rewriteTimes';

interface Props {
  id: string;
  agents: AgentRecord[];
  onNavigate(id: string): void;
  onBack(): void;
}

const listOf = (value: unknown) => (Array.isArray(value) ? (value as TaskRecord[]) : []);
const ACTIVE = ['running', 'waiting', 'queued'];

function reindent(text: string): string {
  try {
    return JSON.stringify(JSON.parse(text), null, 2);
  } catch {
    return text;
  }
}

export default function TaskPage({ id, agents, onNavigate, onBack }: Props) {
  const query = useQuery(queries.task(id));
  const task = query.data as TaskRecord | undefined;
  if (!task) {
    return (
      <div className="p-6 text-sm">
        <button type="button" className="text-primary" onClick={onBack}>
          全部任务
        </button>
        <div className="mt-2 text-muted-foreground">任务详情加载中…</div>
      </div>
    );
  }
  return <Page key={task.id} task={task} agents={agents} onNavigate={onNavigate} onBack={onBack} />;
}

function Page({ task, agents, onNavigate, onBack }: { task: TaskRecord; agents: AgentRecord[]; onNavigate(id: string): void; onBack(): void }) {
  const status = displayStatus(task);
  const parent = useQuery(queries.task(task.parent_task_id || null)).data as TaskRecord | undefined;
  const children = listOf(useQuery(queries.tasks(task.id, 500)).data);
  const siblings = listOf(useQuery(queries.tasks(task.parent_task_id || 'ROOT', task.parent_task_id ? 500 : 200)).data);
  const childDeps = useQueries({ queries: children.map((child) => queries.taskDeps(child.id)) });
  const depsLoaded = childDeps.every((entry) => entry.isSuccess);
  const depMap = depsLoaded ? new Map<string, DepRecord>(children.map((child, index) => [child.id, readDeps(childDeps[index].data)])) : undefined;
  const ordered = orderChildren(children, depMap);
  const runs = useQuery(queries.taskRuns(task.id, ACTIVE.includes(status)));
  const [drawer, setDrawer] = useState(ACTIVE.includes(status));
  const [busy, setBusy] = useState(false);
  const firstRecord = useRef(task);
  useEffect(() => {
    if (firstRecord.current !== task && (status === 'running' || status === 'waiting')) setDrawer(true);
  }, [task, status]);

  const today = todayChildren(ordered);
  const progressCount = useRunQueueStore((state) => state.progress[task.id]?.length ?? 0);
  const user = useSessionStore((state) => state.user) as { display_name?: string; username?: string } | null;
  const button = taskPageButton(task, children.length > 0);
  const press = async () => {
    if (!button) return;
    setBusy(true);
    await runOperation(task.id, button.operation);
    setBusy(false);
    if (button.label !== '停止') setDrawer(true);
  };
  const remove = async () => {
    if (await confirmAndDelete(task, children.length > 0)) onBack();
  };
  const config = readConfig(task);
  const offset = task.server_time_offset_minutes;

  return (
    <div className="h-full overflow-y-auto bg-background text-foreground" data-testid="task-page">
      <header className="sticky top-0 z-10 flex flex-wrap items-center gap-2 border-b border-border bg-background px-6 py-3 text-sm">
        <button type="button" className="text-primary" onClick={onBack}>
          全部任务
        </button>
        {parent && (
          <>
            <span className="text-muted-foreground">/</span>
            <button type="button" title="返回上级任务" className="text-primary" onClick={() => onNavigate(parent.id)}>
              {taskTitle(parent)}
            </button>
          </>
        )}
        <span className="rounded bg-accent px-1.5 font-mono text-xs">{shortCode(task.id)}</span>
        <span className="rounded-full bg-accent px-2 text-xs" data-testid="task-badge">
          {badgeWord(status)}
        </span>
        <span className="ml-auto flex gap-2">
          {button && (
            <button type="button" disabled={busy} className="rounded-md bg-primary px-3 py-1 text-primary-foreground disabled:opacity-50" onClick={press}>
              {button.label}
            </button>
          )}
          <button type="button" className="rounded-md border border-border px-3 py-1" onClick={() => setDrawer(true)}>
            执行情况
          </button>
          <button type="button" title="删除任务" className="rounded-md border border-border px-3 py-1" onClick={remove}>
            删除
          </button>
        </span>
      </header>
      <main className="mx-auto max-w-4xl space-y-4 p-6 text-sm">
        <section className="rounded-md border border-border p-3">
          <h2 className="text-xs text-muted-foreground">任务概览</h2>
          <div className="mt-1 text-lg font-semibold">{taskTitle(task)}</div>
          <div className="mt-2 flex flex-wrap items-center gap-2 text-xs">
            <span className="rounded-full bg-accent px-2 py-0.5">{executorName(task, agents, true)}</span>
            {status === 'paused' && task.paused_from_status && <span className="rounded-full bg-accent px-2 py-0.5">{`暂停前：${badgeWord(task.paused_from_status)}`}</span>}
            <ModelSelect task={task} model={config.model} />
            <select
              title="优先级（调度按此排序）"
              className="rounded border border-border bg-background px-1"
              value={Math.min(Math.max(task.priority ?? 0, 0), 2)}
              onChange={(event) => void changes.updateTask(task.id, { priority: Number(event.target.value) }).catch(() => undefined)}
            >
              {[0, 1, 2].map((priority) => (
                <option key={priority} value={priority}>
                  {priorityName(priority)}
                </option>
              ))}
            </select>
            <span data-testid="queued-at">{`入队 ${deviceTimeText(task.queued_at, offset)}`}</span>
          </div>
        </section>
        <section>
          <h2 className="font-medium">描述</h2>
          {task.input?.trim() ? <LazyMarkdown text={task.input} /> : <div className="text-muted-foreground">（无描述）</div>}
        </section>
        {task.context_json?.trim() && (
          <section>
            <h2 className="font-medium">运行上下文（只读）</h2>
            <pre className="overflow-x-auto rounded-md bg-accent/50 p-2 text-xs">{reindent(task.context_json)}</pre>
          </section>
        )}
        {task.subagent && <Subagent task={task} />}
        <BoundAccounts task={task} compact={false} />
        <AutomationEditor task={task} compact={false} />
        <section>
          <h2 className="font-medium">{`子任务 ${children.length}`}</h2>
          {ordered.length === 0 ? (
            <div className="text-muted-foreground">暂无子任务</div>
          ) : (
            <ol className="mt-1" data-testid="subtasks">
              {ordered.map((child) => (
                <li key={child.id}>
                  <button type="button" className="flex w-full items-center gap-2 py-0.5 text-left" onClick={() => onNavigate(child.id)}>
                    <span className="flex-1 truncate">{taskTitle(child)}</span>
                    <span className="rounded-full bg-accent px-2 text-xs">{badgeWord(displayStatus(child))}</span>
                  </button>
                </li>
              ))}
            </ol>
          )}
          <SubtaskInput parent={task} model={config.model} connectionIds={config.connectionIds} />
        </section>
        <Dependencies task={task} siblings={siblings} onOpen={onNavigate} />
        <section>
          <h2 className="font-medium">{`今日子任务 ${today.length}`}</h2>
          {today.map((child) => (
            <button key={child.id} type="button" className="block truncate py-0.5 text-left" onClick={() => onNavigate(child.id)}>
              {taskTitle(child)}
            </button>
          ))}
        </section>
        <Summaries children={ordered} onOpen={onNavigate} />
        <section>
          <h2 className="font-medium">运行记录</h2>
          {(listOf(runs.data) as unknown as RunRecord[]).map((run) => (
            <div key={run.id} className="border-b border-border py-1">
              <div className="flex gap-2 text-xs">
                <span>{`#${run.seq ?? ''}`}</span>
                <span>{runWord(run.status || 'backlog')}</span>
                <span className="text-muted-foreground">{deviceTimeText(run.finished_at || run.started_at, offset)}</span>
              </div>
              {run.handoff ? (
                run.status === 'done' || run.status === 'done_warn' ? (
                  <LazyMarkdown text={run.handoff} />
                ) : (
                  <div className="text-red-600 dark:text-red-400">{run.handoff}</div>
                )
              ) : (
                run.error_msg && <div className="text-red-600 dark:text-red-400">{run.error_msg}</div>
              )}
            </div>
          ))}
        </section>
        <section data-testid="activity">
          <h2 className="font-medium">活动</h2>
          <ul className="mt-1 space-y-0.5 text-xs">
            {activityLines(task, progressCount).map((line) => (
              <li key={line}>{line}</li>
            ))}
          </ul>
          <div className="mt-1 text-xs text-muted-foreground">{creatorLine(task, user)}</div>
        </section>
      </main>
      {drawer && <Drawer task={task} onClose={() => setDrawer(false)} />}
    </div>
  );
}

function ModelSelect({ task, model }: { task: TaskRecord; model?: string }) {
  const current = useUiStore((state) => state.model);
  const details = useQuery(queries.models()).data as { models?: unknown[]; labels?: Record<string, string> } | undefined;
  const value = model || current;
  const ids = (details?.models ?? []).map((entry) => (typeof entry === 'string' ? entry : String((entry as { id?: unknown })?.id ?? ''))).filter(Boolean);
  const options = value && !ids.includes(value) ? [value, ...ids] : ids;
  return (
    <select
      title="该任务执行时用的模型"
      className="rounded border border-border bg-background px-1"
      value={value}
      onChange={(event) => void changes.updateTask(task.id, { model: event.target.value }).catch(() => undefined)}
    >
      {options.map((id) => (
        <option key={id} value={id}>
          {details?.labels?.[id] || id}
        </option>
      ))}
    </select>
  );
}

function SubtaskInput({ parent, model, connectionIds }: { parent: TaskRecord; model?: string; connectionIds: string[] }) {
  const [text, setText] = useState('');
  const user = useSessionStore((state) => state.user);
  const create = async () => {
    const input = text.trim();
    if (!input) return;
    try {
      await changes.createTask({
        input,
        parent_id: parent.id,
        agent_id: parent.agent_id ?? '',
        user_id: user ? String(user.id) : '',
        model: model ?? '',
        ...(connectionIds.length ? { connection_ids: connectionIds } : {}),
        run: false,
      });
      setText('');
    } catch {
      // the text stays for another try
    }
  };
  return (
    <div className="mt-2 flex gap-2">
      <input
        className="flex-1 rounded-md border border-border bg-background px-2 py-1"
        placeholder="添加子任务…（Enter 创建，默认待办不自动执行）"
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => event.key === 'Enter' && !event.nativeEvent.isComposing && void create()}
      />
      <button type="button" className="rounded-md border border-border px-3" disabled={!text.trim()} onClick={() => void create()}>
        子任务
      </button>
    </div>
  );
}

function Subagent({ task }: { task: TaskRecord }) {
  const subagent = task.subagent!;
  return (
    <section className="rounded-md border border-border p-3">
      <h2 className="font-medium">执行子助理</h2>
      <div className="mt-1 flex flex-wrap items-center gap-2 text-xs">
        <span className="text-sm font-medium">{subagent.name}</span>
        <span className="rounded-full bg-accent px-2">{subagentStatusWord(subagent.status)}</span>
        <span className="rounded-full bg-accent px-2">{subagentScopeWord(subagent.scope)}</span>
      </div>
      {subagent.description && <div className="mt-1 text-muted-foreground">{subagent.description}</div>}
      <div className="mt-1 flex flex-wrap gap-1">
        {skillNames(subagent.skills).map((skill) => (
          <span key={skill} className="rounded-full border border-border px-2 text-xs">
            {skill}
          </span>
        ))}
      </div>
    </section>
  );
}

/** "任务总结": each child's latest handoff, result or error, times in Beijing time. */
function Summaries({ children, onOpen }: { children: TaskRecord[]; onOpen(id: string): void }) {
  const runs = useQueries({ queries: children.map((child) => queries.taskRuns(child.id, ACTIVE.includes(displayStatus(child)))) });
  const summaries = children.map((child, index) => childSummary(child, listOf(runs[index].data) as unknown as RunRecord[]));
  return (
    <section>
      <h2 className="font-medium">{`任务总结 ${summaries.filter(Boolean).length}`}</h2>
      {children.map((child, index) => {
        const summary = summaries[index];
        return (
          <div key={child.id} className="border-b border-border py-1">
            <button type="button" className="text-left font-medium" onClick={() => onOpen(child.id)}>
              {taskTitle(child)}
            </button>
            {runs[index].isLoading ? (
              <div className="text-muted-foreground">正在读取该子任务的执行总结…</div>
            ) : !summary ? (
              <div className="text-muted-foreground">该子任务暂无执行总结</div>
            ) : (
              <>
                <div className="text-xs text-muted-foreground">{deviceTimeText(summary.time, child.server_time_offset_minutes)}</div>
                {summary.error ? (
                  <div className="text-red-600 dark:text-red-400">{summary.text}</div>
                ) : (
                  <LazyMarkdown text={rewriteTimes(summary.text, child.server_time_offset_minutes, referenceTime(child))} />
                )}
              </>
            )}
          </div>
        );
      })}
    </section>
  );
}
