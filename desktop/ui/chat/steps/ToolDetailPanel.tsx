import { useState } from 'react';
import type { ToolStep } from '../engine/types';
import { useToolDetail } from './detailStore';
import { renderKind, statusLabel } from './renderKind';
import { ResultView } from './results/ResultView';

const TEXT = {
  fallbackTitle: '工具调用',
  rendered: '渲染视图',
  raw: '原始数据',
  close: '关闭',
  args: '参数',
  result: '结果',
  noResult: (running: boolean) => `（暂无结果${running ? '，执行中…' : ''}）`,
};

const pretty = (value: unknown): string => {
  if (typeof value === 'string') {
    try {
      return JSON.stringify(JSON.parse(value), null, 2);
    } catch {
      return value;
    }
  }
  return JSON.stringify(value ?? null, null, 2) ?? '';
};

function Body({ step, raw }: { step: ToolStep; raw: boolean }) {
  if (raw) return <pre className="whitespace-pre-wrap break-words text-xs">{pretty(step)}</pre>;
  return (
    <div className="space-y-3 text-sm">
      <div>
        <div className="text-xs text-zinc-500">{TEXT.args}</div>
        <pre className="whitespace-pre-wrap break-words text-xs">{pretty(step.args)}</pre>
      </div>
      <div>
        <div className="text-xs text-zinc-500">{TEXT.result}</div>
        {step.result === undefined ? (
          <span className="text-xs text-zinc-500">{TEXT.noResult(step.status === 'running')}</span>
        ) : (
          <ResultView kind={renderKind(step)} result={step.result} />
        )}
      </div>
    </div>
  );
}

/** The right-hand panel for one tool step; the chat screen mounts it and closes it on a topic change. */
export function ToolDetailPanel() {
  const step = useToolDetail((state) => state.step);
  const close = useToolDetail((state) => state.close);
  const [raw, setRaw] = useState(false);
  if (!step) return null;
  return (
    <aside className="flex h-full w-[44%] min-w-[340px] max-w-[680px] flex-col border-l border-zinc-200 bg-white dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100" data-tool-detail="">
      <header className="flex items-center gap-2 border-b border-zinc-200 p-2 dark:border-zinc-700">
        <span className="font-medium">{step.name || TEXT.fallbackTitle}</span>
        <span className="text-xs text-zinc-500">{statusLabel(step.status)}</span>
        <span className="ml-auto flex gap-1 text-xs">
          <button type="button" aria-pressed={!raw} onClick={() => setRaw(false)}>
            {TEXT.rendered}
          </button>
          <button type="button" aria-pressed={raw} onClick={() => setRaw(true)}>
            {TEXT.raw}
          </button>
          <button type="button" onClick={close}>
            {TEXT.close}
          </button>
        </span>
      </header>
      <div className="min-h-0 flex-1 overflow-auto p-3">
        <Body step={step} raw={raw} />
      </div>
    </aside>
  );
}
