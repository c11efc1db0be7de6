import { useState } from 'react';
import { changes } from '../../../shell/api';
import { mapErrorText } from '../../../shell/errors';
import { isDesktop, openUrl } from '../../../shell/host';
import { useRunQueueStore } from '../../../shell/live/runQueue';
import { displayStatus, readContext, type TaskRecord } from '../../model/record';
import { badgeWord } from '../../model/vocabulary';
import { referenceTime, rewriteTimes } from '../../time/rewriteTimes';
import { LazyMarkdown } from '../../../shared/markdown';
import { acceptsFreeReply, freeAnswer, optionAnswer, waitingQuestion } from './waitingQuestion';

/** Only web addresses are followed from a question the device relays. */
export function safeLink(url: string): boolean {
  try {
    return ['http:', 'https:'].includes(new URL(url).protocol);
  } catch {
    return false;
  }
}

async function openLink(url: string) {
  if (isDesktop()) await openUrl(url).catch(() => undefined);
  else window.open(url, '_blank', 'noopener,noreferrer');
}

/** "执行情况": progress, the waiting question with its answers, the result or error. */
export function Drawer({ task, onClose }: { task: TaskRecord; onClose(): void }) {
  const status = displayStatus(task);
  const progress = useRunQueueStore((state) => state.progress[task.id]) ?? [];
  const live = useRunQueueStore((state) => state.questions[task.id]);
  const question = status === 'waiting' ? waitingQuestion(live, readContext(task).waitingQuestion) : null;
  const [reply, setReply] = useState('');
  const [sending, setSending] = useState(false);
  const send = async (answer: string | null) => {
    if (!answer || sending) return;
    setSending(true);
    try {
      await changes.resumeTask(task.id, answer);
      setReply('');
    } catch {
      // the question stays for another try
    } finally {
      setSending(false);
    }
  };
  const offset = task.server_time_offset_minutes;
  const nothing = !progress.length && status !== 'waiting' && status !== 'running' && !task.result && !task.error_msg;

  return (
    <div className="fixed inset-0 z-40" data-testid="execution-drawer">
      <div className="absolute inset-0 bg-black/30" onClick={onClose} />
      <aside aria-label="执行情况" className="absolute inset-y-0 right-0 flex w-[min(28rem,100%)] flex-col bg-card p-4 text-card-foreground shadow-xl">
        <div className="flex items-center gap-2">
          <h2 className="font-semibold">执行情况</h2>
          <span className="rounded-full bg-accent px-2 text-xs">{badgeWord(status)}</span>
          {status === 'running' && typeof task.slot_id === 'number' && task.slot_id >= 0 && <span className="text-xs">{`槽位 ${task.slot_id}`}</span>}
          <button type="button" className="ml-auto text-sm" onClick={onClose}>
            关闭
          </button>
        </div>
        <div className="mt-3 min-h-0 flex-1 space-y-3 overflow-y-auto text-sm">
          {status === 'waiting' && (
            <div className="rounded-md border border-amber-500/50 bg-amber-500/10 p-3" data-testid="waiting-box">
              <div className="font-medium">{question?.header || '需要你的输入'}</div>
              <div className="mt-1 whitespace-pre-wrap">{question?.question || 'Agent 正在等待你的回复以继续。'}</div>
              {question?.link && safeLink(question.link.url) && (
                <button type="button" className="mt-1 text-primary underline" onClick={() => void openLink(question.link!.url)}>
                  {question.link.label}
                </button>
              )}
              <div className="mt-2 flex flex-wrap gap-2">
                {question?.options?.map((option) => (
                  <button
                    key={option.label}
                    type="button"
                    disabled={sending}
                    className={`rounded-md border px-3 py-1 ${option.label === question.recommended_option ? 'border-primary bg-primary text-primary-foreground' : 'border-border'}`}
                    onClick={() => send(optionAnswer(option))}
                  >
                    {option.label}
                  </button>
                ))}
              </div>
              {acceptsFreeReply(question) && (
                <div className="mt-2 flex gap-2">
                  <input
                    className="flex-1 rounded-md border border-border bg-background px-2 py-1"
                    placeholder="输入回复…"
                    value={reply}
                    onChange={(event) => setReply(event.target.value)}
                    onKeyDown={(event) => event.key === 'Enter' && !event.nativeEvent.isComposing && send(freeAnswer(reply))}
                  />
                  <button type="button" disabled={sending || !freeAnswer(reply)} className="rounded-md bg-primary px-3 text-primary-foreground disabled:opacity-50" onClick={() => send(freeAnswer(reply))}>
                    续跑
                  </button>
                </div>
              )}
            </div>
          )}
          {progress.length > 0 && (
            <ul className="space-y-1">
              {progress.map((text, index) => (
                <li key={index} className="whitespace-pre-wrap">
                  {text}
                </li>
              ))}
            </ul>
          )}
          {status === 'running' && <div className="text-muted-foreground">执行中…</div>}
          {nothing && <div className="text-muted-foreground">该任务尚未执行，点「运行」开始。</div>}
          {task.result && (
            <div>
              <h3 className="font-medium">结果</h3>
              <LazyMarkdown text={rewriteTimes(task.result, offset, referenceTime(task))} />
            </div>
          )}
          {task.error_msg && (
            <div>
              <h3 className="font-medium">错误</h3>
              <div className="whitespace-pre-wrap text-red-600 dark:text-red-400">{mapErrorText(task.error_msg) || task.error_msg}</div>
            </div>
          )}
        </div>
      </aside>
    </div>
  );
}
