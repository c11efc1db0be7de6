import { useQuery } from '@tanstack/react-query';
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useMemo, useRef, useState } from 'react';
import { queries } from '../../../shell/api';
import { FilePreviewDialog, type PreviewFile } from '../../../shared/preview';
import type { AgentRecord } from '../../../shell/state';
import { inspectorOperation, NO_OPERATION, OPERATION_LABELS } from '../../model/operations';
import { displayStatus, fileReferences, taskTitle, type RunRecord, type TaskRecord } from '../../model/record';
import { chipWord, executorName } from '../../model/vocabulary';
import { localTime } from '../localTime';
import { LazyMarkdown } from '../../../shared/markdown';
import { confirmAndDelete, runOperation } from '../taskActions';
import { flattenTree } from '../tree/flatTree';
import { BoundAccounts } from '../accounts/BoundAccounts';
import { AutomationEditor } from '../automation/AutomationEditor';

const TABS = ['操作', '概览', '运行记录', '执行结果'] as const;
type InspectorTab = (typeof TABS)[number];

interface Props {
  target: { id: string; tab?: string } | null;
  agents: AgentRecord[];
  onOpen(id: string, tab?: string): void;
  onClose(): void;
  onFullPage(id: string): void;
}

const isActive = (status: string) => ['running', 'waiting', 'queued'].includes(status);

/** The slide-in "任务检查器"; keeps the last task while sliding out. */
export function Inspector({ target, agents, onOpen, onClose, onFullPage }: Props) {
  const [shownId, setShownId] = useState<string | null>(target?.id ?? null);
  const [tab, setTab] = useState<InspectorTab>('概览');
  useEffect(() => {
    if (!target) return;
    setShownId(target.id);
    setTab(TABS.includes(target.tab as InspectorTab) ? (target.tab as InspectorTab) : '概览');
  }, [target]);
  const open = !!target;
  return (
    <aside
      aria-label="任务检查器"
      aria-hidden={!open}
      data-testid="task-inspector"
      className={`absolute inset-y-0 right-0 z-30 flex w-[min(30rem,100%)] flex-col border-l border-border bg-card text-card-foreground shadow-xl transition-transform duration-300 ${
        open ? 'translate-x-0' : 'pointer-events-none translate-x-full'
      }`}
    >
      {shownId && <InspectorBody id={shownId} tab={tab} onTab={setTab} agents={agents} onOpen={onOpen} onClose={onClose} onFullPage={onFullPage} />}
    </aside>
  );
}

interface BodyProps {
  id: string;
  tab: InspectorTab;
  onTab(tab: InspectorTab): void;
  agents: AgentRecord[];
  onOpen(id: string): void;
  onClose(): void;
  onFullPage(id: string): void;
}

function InspectorBody({ id, tab, onTab, agents, onOpen, onClose, onFullPage }: BodyProps) {
  const task = useQuery(queries.task(id)).data as TaskRecord | undefined;
  const parent = useQuery(queries.task(task?.parent_task_id || null)).data as TaskRecord | undefined;
  const grandparent = useQuery(queries.task(parent?.parent_task_id || null)).data as TaskRecord | undefined;
  const below = useQuery(queries.descendants(id));
  const descendants = (Array.isArray(below.data) ? below.data : []) as TaskRecord[];
  const [busy, setBusy] = useState(false);
  if (!task) return <div className="p-4 text-sm text-muted-foreground">加载中…</div>;
  const status = displayStatus(task);
  const operation = inspectorOperation(task);
  const plan = [grandparent, parent].filter(Boolean).map((entry) => taskTitle(entry!)).join(' · ');
  const act = async (work: () => Promise<unknown>) => {
    setBusy(true);
    try {
      await work();
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      <div className="border-b border-border p-4">
        <div className="flex items-center gap-2 text-xs">
          {task.parent_task_id && (
            <button type="button" className="rounded border border-border px-2 py-0.5" onClick={() => onOpen(task.parent_task_id!)}>
              返回上级任务
            </button>
          )}
          <span className="rounded-full bg-accent px-2 py-0.5" data-testid="inspector-chip">
            {chipWord(status)}
          </span>
          {(task.priority ?? 0) >= 2 && <span className="rounded-full bg-red-500/15 px-2 py-0.5 text-red-600 dark:text-red-400">紧急</span>}
          <span className="ml-auto flex gap-1">
            {tab === '操作' && (
              <button
                type="button"
                title="删除任务"
                aria-label="删除任务"
                disabled={busy}
                className="rounded px-2 hover:bg-accent"
                onClick={() => act(async () => (await confirmAndDelete(task, descendants.length > 0)) && onClose())}
              >
                🗑
              </button>
            )}
            <button type="button" title="关闭检查器" aria-label="关闭检查器" className="rounded px-2 hover:bg-accent" onClick={onClose}>
              ✕
            </button>
          </span>
        </div>
        {plan && <div className="mt-1 text-xs text-muted-foreground">{`所属计划：${plan}`}</div>}
        <h2 className="mt-1 text-base font-semibold" data-testid="inspector-title">
          {taskTitle(task)}
        </h2>
      </div>
      <div className="flex border-b border-border text-sm" role="tablist">
        {TABS.map((name) => (
          <button key={name} type="button" role="tab" aria-selected={tab === name} className={`flex-1 py-2 ${tab === name ? 'border-b-2 border-primary' : ''}`} onClick={() => onTab(name)}>
            {name}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1 overflow-y-auto p-4 text-sm">
        {tab === '操作' && (
          <div className="space-y-3">
            <div>{chipWord(status)}</div>
            {operation ? (
              <button
                type="button"
                data-testid="inspector-operation"
                disabled={busy}
                className="rounded-md bg-primary px-4 py-1.5 text-primary-foreground disabled:opacity-50"
                onClick={() => act(() => runOperation(task.id, operation))}
              >
                {OPERATION_LABELS[operation]}
              </button>
            ) : (
              <div className="text-muted-foreground">{NO_OPERATION}</div>
            )}
            <BoundAccounts task={task} compact />
            <AutomationEditor task={task} compact />
          </div>
        )}
        {tab === '概览' && <Overview task={task} agents={agents} descendants={descendants} onOpen={onOpen} />}
        {tab === '运行记录' && <Runs task={task} live={isActive(status)} />}
        {tab === '执行结果' && <Result task={task} status={status} />}
      </div>
      <div className="border-t border-border p-3">
        <button type="button" className="w-full rounded-md border border-border py-1.5 text-sm" onClick={() => onFullPage(task.id)}>
          查看完整详情
        </button>
      </div>
    </>
  );
}

function Field({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between gap-2 py-1">
      <span className="text-muted-foreground">{label}</span>
      <span>{value}</span>
    </div>
  );
}

function Overview({ task, agents, descendants, onOpen }: { task: TaskRecord; agents: AgentRecord[]; descendants: TaskRecord[]; onOpen(id: string): void }) {
  const offset = task.server_time_offset_minutes;
  const description = task.name?.trim() && task.input?.trim() && task.input.trim() !== task.name.trim() ? task.input : '';
  return (
    <div>
      <Field label="执行助手" value={executorName(task, agents, true)} />
      <Field label="计划执行" value={localTime(task.schedule_at, offset, '未记录')} />
      <Field label="实际开始" value={localTime(task.started_at, offset, '未开始')} />
      <Field label="实际完成" value={localTime(task.finished_at, offset, '未完成')} />
      <h3 className="mt-3 font-medium">任务说明</h3>
      {description ? <LazyMarkdown text={description} /> : <div className="text-muted-foreground">暂无任务说明。</div>}
      <h3 className="mt-3 font-medium">{`子任务 ${descendants.length}`}</h3>
      <SubtaskTree rootId={task.id} tasks={descendants} onOpen={onOpen} />
    </div>
  );
}

const TREE_ROW = 28;

/** The descendants as an expandable tree, 20 px per level, drawn as a virtual list. */
function SubtaskTree({ rootId, tasks, onOpen }: { rootId: string; tasks: TaskRecord[]; onOpen(id: string): void }) {
  const [expanded, setExpanded] = useState<Set<string>>(() => new Set());
  const rows = useMemo(() => flattenTree(rootId, tasks, expanded), [rootId, tasks, expanded]);
  const scroller = useRef<HTMLDivElement | null>(null);
  const virtual = useVirtualizer({ count: rows.length, getScrollElement: () => scroller.current, estimateSize: () => TREE_ROW, overscan: 10 });
  const toggle = (id: string) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  return (
    <div ref={scroller} className="max-h-96 overflow-y-auto" data-testid="subtask-tree">
      <div className="relative" style={{ height: virtual.getTotalSize() }}>
        {virtual.getVirtualItems().map((item) => {
          const { task, depth, hasChildren } = rows[item.index];
          return (
            <div key={`${task.id}-${item.index}`} data-testid="subtask-row" className="absolute inset-x-0 flex items-center gap-1" style={{ top: item.start, height: TREE_ROW, paddingLeft: depth * 20 }}>
              <button type="button" className="w-4 text-xs" disabled={!hasChildren} onClick={() => toggle(task.id)}>
                {hasChildren ? (expanded.has(task.id) ? '▾' : '▸') : ''}
              </button>
              <button type="button" className="flex-1 truncate text-left" onClick={() => onOpen(task.id)}>
                {taskTitle(task)}
              </button>
              <span className="rounded-full bg-accent px-2 text-xs">{chipWord(displayStatus(task))}</span>
            </div>
          );
        })}
      </div>
    </div>
  );
}

function Runs({ task, live }: { task: TaskRecord; live: boolean }) {
  const runs = useQuery(queries.taskRuns(task.id, live));
  if (runs.isLoading) return <div className="text-muted-foreground">加载中…</div>;
  const list = (Array.isArray(runs.data) ? runs.data : []) as RunRecord[];
  if (!list.length) return <div className="text-muted-foreground">暂无运行记录</div>;
  return (
    <div className="space-y-2">
      {list.map((run) => (
        <div key={run.id} className="rounded-md border border-border p-2">
          <div className="flex items-center gap-2 text-xs">
            <span>{`#${run.seq ?? ''}`}</span>
            <span className="rounded-full bg-accent px-2">{chipWord(run.status || 'backlog')}</span>
            <span className="ml-auto text-muted-foreground">{localTime(run.finished_at || run.started_at, task.server_time_offset_minutes, '未记录')}</span>
          </div>
          {run.handoff ? <LazyMarkdown text={run.handoff} /> : run.error_msg && <div className="text-red-600 dark:text-red-400">{run.error_msg}</div>}
        </div>
      ))}
    </div>
  );
}

function Result({ task, status }: { task: TaskRecord; status: string }) {
  const files = useQuery(queries.files());
  const [previewing, setPreviewing] = useState<PreviewFile | null>(null);
  const names = new Map(
    (Array.isArray(files.data) ? (files.data as { id?: string; name?: string }[]) : []).map((file) => [String(file.id), file.name]),
  );
  if (task.error_msg)
    return (
      <div className="rounded-md border border-red-500/40 bg-red-500/10 p-3">
        <div className="font-medium text-red-600 dark:text-red-400">执行错误</div>
        <div className="whitespace-pre-wrap">{task.error_msg}</div>
      </div>
    );
  if (!task.result)
    return (
      <div className="rounded-md border border-border p-3">
        <div className="font-medium">执行结果</div>
        <div className="text-muted-foreground">{status === 'running' ? '任务正在执行中，完成后结果会显示在这里。' : '当前还没有可展示的执行结果。'}</div>
      </div>
    );
  const references = fileReferences(task.result);
  return (
    <div className="space-y-3">
      <FilePreviewDialog file={previewing} open={previewing !== null} onClose={() => setPreviewing(null)} />
      <div className="rounded-md border border-emerald-500/40 bg-emerald-500/10 p-3">
        <div className="font-medium text-emerald-700 dark:text-emerald-400">执行结果</div>
        <LazyMarkdown text={task.result} />
      </div>
      {references.length > 0 && (
        <div>
          <h3 className="font-medium">{`产出文件 ${references.length}`}</h3>
          {references.map((fileId) => {
            const name = names.get(fileId) || `file:${fileId}`;
            return (
              <div key={fileId} className="flex items-center justify-between py-1">
                <span className="truncate">{name}</span>
                <button type="button" title={`预览 ${name}`} className="text-xs text-primary" onClick={() => setPreviewing({ fileId, name })}>
                  预览
                </button>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
