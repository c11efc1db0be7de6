import { useQueries, useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { changes, queries } from '../../../shell/api';
import { displayStatus, taskTitle, type TaskRecord } from '../../model/record';
import { badgeWord } from '../../model/vocabulary';
import { readDeps, splitDownstream, splitUpstream, upstreamChoices, type DepRecord } from './dependencyModel';

interface Props {
  task: TaskRecord;
  siblings: TaskRecord[];
  onOpen(id: string): void;
}

/** "依赖": what must finish first and what waits for this task. */
export function Dependencies({ task, siblings, onOpen }: Props) {
  const own = useQuery(queries.taskDeps(task.id));
  const deps = readDeps(own.data);
  const linked = [...deps.upstream, ...deps.downstream];
  const linkedDeps = useQueries({ queries: linked.map((id) => queries.taskDeps(id)) });
  const records = new Map<string, DepRecord>([[task.id, deps], ...linked.map((id, index) => [id, readDeps(linkedDeps[index].data)] as [string, DepRecord])]);
  const known = new Map(siblings.map((sibling) => [sibling.id, sibling]));
  const outside = linked.filter((id) => !known.has(id));
  const loaded = useQueries({ queries: outside.map((id) => ({ ...queries.task(id), retry: false })) });
  const states = new Map(outside.map((id, index) => [id, loaded[index]]));
  for (const [id, state] of states) if (state.data) known.set(id, state.data as TaskRecord);
  const [choice, setChoice] = useState('');
  const up = splitUpstream(deps.upstream, records, known);
  const down = splitDownstream(deps.downstream, records, known);

  const row = (id: string, removable: boolean) => {
    const linkedTask = known.get(id);
    const loading = !linkedTask && states.get(id)?.isLoading;
    return (
      <div key={id} className="flex items-center gap-2 py-0.5" data-testid="dependency-row">
        {linkedTask && <span className="rounded-full bg-accent px-2 text-xs">{badgeWord(displayStatus(linkedTask))}</span>}
        {linkedTask ? (
          <button type="button" title="打开该任务" className="flex-1 truncate text-left" onClick={() => onOpen(id)}>
            {taskTitle(linkedTask)}
          </button>
        ) : (
          <span className="flex-1 truncate text-muted-foreground">{loading ? '正在加载任务信息…' : id}</span>
        )}
        {removable && (
          <button type="button" className="text-xs text-muted-foreground hover:text-red-600" onClick={() => void changes.removeTaskDep(task.id, id).catch(() => undefined)}>
            移除依赖
          </button>
        )}
      </div>
    );
  };

  return (
    <section className="rounded-md border border-border p-3 text-sm" data-testid="dependencies">
      <h3 className="font-medium">依赖</h3>
      <div className="text-xs text-muted-foreground">上游完成才解锁本任务</div>
      {deps.upstream.length === 0 ? (
        <div className="mt-1 text-muted-foreground">无上游依赖（可直接执行）</div>
      ) : (
        <div className="mt-1">
          {up.direct.map((id) => row(id, true))}
          {up.indirect.length > 0 && (
            <>
              <div className="mt-1 text-xs text-muted-foreground">同时参考（这些步骤更早完成，本任务会用到它们的结果）</div>
              {up.indirect.map((id) => row(id, true))}
            </>
          )}
        </div>
      )}
      <div className="mt-2 flex gap-2">
        <select aria-label="选择上游任务" className="flex-1 rounded-md border border-border bg-background px-2 py-1" value={choice} onChange={(event) => setChoice(event.target.value)}>
          <option value="">选择一个上游任务（须先完成）…</option>
          {upstreamChoices(siblings, task.id, deps).map((sibling) => (
            <option key={sibling.id} value={sibling.id}>
              {taskTitle(sibling)}
            </option>
          ))}
        </select>
        <button
          type="button"
          disabled={!choice}
          className="rounded-md border border-border px-3 disabled:opacity-40"
          onClick={() => void changes.addTaskDep(task.id, choice).then(() => setChoice(''), () => undefined)}
        >
          依赖
        </button>
      </div>
      {deps.downstream.length > 0 && (
        <div className="mt-2">
          <div className="text-xs text-muted-foreground">下游（依赖本任务，本任务完成后解锁）</div>
          {down.direct.map((id) => row(id, false))}
          {down.indirect.length > 0 && (
            <>
              <div className="mt-1 text-xs text-muted-foreground">之后还会用到本任务结果</div>
              {down.indirect.map((id) => row(id, false))}
            </>
          )}
        </div>
      )}
    </section>
  );
}
