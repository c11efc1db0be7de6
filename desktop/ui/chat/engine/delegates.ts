// Work the ordinary chat hands to specialists through `meeting_delegate`.
import { DELEGATED } from './texts';
import { isRecord } from './types';

export const DELEGATE_TOOL = 'meeting_delegate';

export interface Delegate {
  agentId: string;
  task: string;
  status: 'waiting' | 'succeeded' | 'failed';
}

const NAMES: Record<string, string> = {
  'new-media-operator': '新媒体运营专员',
  'douyin-specialist': '新媒体运营专员',
  'image-designer': '图片设计师',
  'video-clipper': '视频剪辑师',
  'video-editor': '视频剪辑师',
  'ops-copywriter': '运营文案专家',
  'market-research': '市场调研专家',
};

export const specialistName = (agentId: string) => NAMES[agentId] ?? agentId;

function objectOf(value: unknown): Record<string, unknown> | undefined {
  if (isRecord(value)) return value;
  if (typeof value !== 'string') return undefined;
  try {
    const parsed = JSON.parse(value);
    return isRecord(parsed) ? parsed : undefined;
  } catch {
    return undefined;
  }
}

export function delegateOf(args: unknown): Delegate | undefined {
  const fields = objectOf(args);
  if (!fields || typeof fields.agent_id !== 'string' || !fields.agent_id) return undefined;
  return { agentId: fields.agent_id, task: typeof fields.task === 'string' ? fields.task : '', status: 'waiting' };
}

/** The delegate's state after its result; undefined when the result says it was handled. */
export function settleDelegate(delegate: Delegate, data: unknown, failed: boolean): Delegate | undefined {
  const result = objectOf(data) ?? {};
  if (result.handled === true) return undefined;
  const bad =
    failed ||
    (result.error !== undefined && result.error !== null && result.error !== '') ||
    result.success === false ||
    result.ok === false ||
    result.status === 'error' ||
    result.status === 'failed';
  return { ...delegate, status: bad ? 'failed' : 'succeeded' };
}

/** "已将任务交给…" for the delegates that succeeded, or "" when none did. */
export function delegateSummary(delegates: Iterable<Delegate>): string {
  const names: string[] = [];
  for (const d of delegates) {
    const name = specialistName(d.agentId);
    if (d.status === 'succeeded' && !names.includes(name)) names.push(name);
  }
  return names.length ? DELEGATED(names.join('、')) : '';
}
