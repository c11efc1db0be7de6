// What the page does with the device's event frames: cache keys marked stale, the run queue kept,
// and desktop notices for tasks that wait for the user or stop on the balance.
import { extractAskUser, isRecord, normalizeQuestion, type RawQuestion } from '../questions';
import { BALANCE_TEXT, isBalanceError } from '../errors';
import type { Frame } from './channel';
import { useRunQueueStore, type RunQueue } from './runQueue';

export interface EventHandlerDeps {
  markStale(...key: unknown[]): unknown;
  notify(title: string, body: string): unknown;
  taskName(taskId: string): Promise<string>;
}

const NOTICE_BODY_LIMIT = 80;
const WAITING_HEADER = '任务需要你处理';
const WAITING_EMPTY_BODY = '打开radu查看并处理。';
const TASK_FALLBACK_NAME = '任务';

/** The cache keys a frame type makes stale; task keys are added by the caller. */
export function staleKeysFor(type: string): string[] {
  if (type === 'generation.updated' || type === 'generation_card.updated') return ['generations', 'generation-cards'];
  const table: [string, string[]][] = [
    ['session.', ['sessions']],
    ['topic.', ['topics']],
    ['thread.', ['topics']],
    ['message.', ['messages', 'sessions']],
    ['agent.', ['agents', 'stats']],
    ['generation_card.', ['generation-cards']],
    ['generation.', ['generations']],
    ['task_', ['tasks']],
  ];
  if (type === 'queue_updated') return ['tasks'];
  return table.find(([prefix]) => type.startsWith(prefix))?.[1] ?? [];
}

function firstLine(text: string): string {
  const line = text.trim().split('\n')[0]?.trim() ?? '';
  return line.length > NOTICE_BODY_LIMIT ? `${line.slice(0, NOTICE_BODY_LIMIT)}…` : line;
}

/** Header and text of a waiting task's question: an ask-user JSON text gives its first question. */
export function waitingNoticeParts(question: unknown): { header: string; text: string } {
  const raw = isRecord(question) ? question : { question };
  const questionText = typeof raw.question === 'string' ? raw.question : typeof question === 'string' ? question : '';
  const asked = askUserFirstQuestion(questionText);
  if (asked) return { header: asked.header || WAITING_HEADER, text: asked.question };
  return { header: WAITING_HEADER, text: questionText };
}

function askUserFirstQuestion(text: string): { header: string; question: string } | null {
  const trimmed = text.trim();
  if (!trimmed) return null;
  try {
    const parsed: unknown = JSON.parse(trimmed);
    const list = isRecord(parsed) && Array.isArray(parsed.questions) ? parsed.questions : null;
    if (list && isRecord(list[0])) {
      const first = normalizeQuestion(list[0] as RawQuestion);
      return { header: first.header ?? '', question: first.question };
    }
  } catch {
    // not JSON: maybe a fenced ask_user block
  }
  const extracted = extractAskUser(text);
  const first = extracted?.questions[0];
  return first ? { header: first.header ?? '', question: first.question } : null;
}

export function waitingNotice(question: unknown, taskName: string): { title: string; body: string } {
  const { header, text } = waitingNoticeParts(question);
  return { title: `${header}:${taskName || TASK_FALLBACK_NAME}`, body: firstLine(text) || WAITING_EMPTY_BODY };
}

export function createEventHandler(deps: EventHandlerDeps): (frame: Frame) => void {
  const store = useRunQueueStore.getState;
  const nameOf = (taskId: string) => deps.taskName(taskId).catch(() => '');

  return (frame) => {
    const type = typeof frame.type === 'string' ? frame.type : '';
    const taskId = typeof frame.task_id === 'string' || typeof frame.task_id === 'number' ? String(frame.task_id) : '';
    const payload = isRecord(frame.payload) ? frame.payload : {};
    for (const key of staleKeysFor(type)) void deps.markStale(key);
    if ((type.startsWith('task_') || type === 'queue_updated') && taskId) {
      void deps.markStale('task', taskId);
      void deps.markStale('task-runs', taskId);
    }
    switch (type) {
      case 'queue_updated':
        store().setQueue(payload as unknown as RunQueue);
        break;
      case 'task_progress':
        if (taskId && typeof payload.message === 'string') store().addProgress(taskId, payload.message);
        break;
      case 'task_waiting':
        if (!taskId) break;
        store().setQuestion(taskId, payload.question);
        void nameOf(taskId).then((name) => {
          const notice = waitingNotice(payload.question, name);
          return deps.notify(notice.title, notice.body);
        });
        break;
      case 'task_failed':
        if (taskId) store().dropQuestion(taskId);
        if (taskId && typeof payload.error === 'string' && isBalanceError(payload.error)) {
          void nameOf(taskId).then((name) => deps.notify(`任务已停下:${name || TASK_FALLBACK_NAME}`, BALANCE_TEXT));
        }
        break;
      case 'task_done':
      case 'task_cancelled':
        if (taskId) store().dropQuestion(taskId);
        break;
    }
  };
}
