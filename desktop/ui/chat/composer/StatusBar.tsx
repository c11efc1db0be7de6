// Under the composer: the running state, the workspace, the context meter and the approval mode.
import { Loader2 } from 'lucide-react';
import { useStore } from 'zustand';
import { useUiStore, type UiState } from '../../shell/state';
import { sharedChat, type ChatMessage } from '../engine';
import { WorkspaceMenu } from '../workspace/WorkspaceMenu';
import { compactNumber, contextMeter } from './rules/contextMeter';

const TONES = { red: 'bg-red-500', amber: 'bg-amber-500', blue: 'bg-blue-500' } as const;

const APPROVAL_CHOICES: { value: UiState['approvalMode']; label: string; hint: string }[] = [
  { value: 'auto', label: '自动批准', hint: '自动批准所有技能调用' },
  { value: 'whitelist', label: '白名单', hint: '仅自动执行已批准的技能' },
  { value: 'manual', label: '手动批准', hint: '每次调用都需要你确认' },
];

function ContextMeter({ topicId, messages }: { topicId: string | null; messages: ChatMessage[] }) {
  const figures = useStore(sharedChat, (s) => (topicId ? s.contextUsage[topicId] : undefined));
  const meter = contextMeter(figures, messages.map((m) => m.content ?? ''));
  if (!meter) return null;
  return (
    <span data-testid="context-meter" title={meter.tooltip} className="flex items-center gap-1">
      上下文
      <span className="h-1.5 w-12 overflow-hidden rounded-full bg-muted">
        <span className={`block h-full ${TONES[meter.tone]}`} style={{ width: `${meter.percent}%` }} />
      </span>
      {`${meter.estimated ? '≈' : ''}${compactNumber(meter.used)} / ${compactNumber(meter.budget)}`}
      {meter.compacted && <span className="rounded bg-red-500/15 px-1 text-red-700 dark:text-red-300">已压缩</span>}
    </span>
  );
}

export function StatusBar({ running, topicId, messages }: { running: boolean; topicId: string | null; messages: ChatMessage[] }) {
  const approval = useUiStore((s) => s.approvalMode);
  return (
    <div data-testid="chat-status-bar" className="mx-4 mb-2 flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
      {running && (
        <span title="当前任务正在执行" className="flex items-center gap-1 text-foreground">
          <Loader2 className="h-3 w-3 animate-spin" />
          进行中
        </span>
      )}
      <span data-testid="chat-runtime" title="在 Server 终端本地访问文件和命令">
        本地
      </span>
      <WorkspaceMenu />
      <ContextMeter topicId={topicId} messages={messages} />
      <select
        aria-label="审批模式"
        value={approval}
        title={APPROVAL_CHOICES.find((c) => c.value === approval)?.hint}
        onChange={(event) => useUiStore.getState().setApprovalMode(event.target.value as UiState['approvalMode'])}
        className="rounded border border-input bg-background px-1 py-0.5 text-xs text-foreground"
      >
        {APPROVAL_CHOICES.map((choice) => (
          <option key={choice.value} value={choice.value}>
            {choice.label}
          </option>
        ))}
      </select>
    </div>
  );
}
