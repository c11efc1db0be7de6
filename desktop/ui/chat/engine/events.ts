// The one reader of received chat frames: fields sit at the top level beside `type` and `conv_id`.
import { isRecord, type Interrupt, type ResumeMeta } from './types';

interface Base {
  convId: string;
  topicId: string;
  traceId: string;
}

export interface ToolCall {
  id: string;
  name: string;
  skillId: string;
  args: unknown;
}

export interface ToolResultPayload {
  id: string;
  failed: boolean;
  data: unknown;
  render?: string;
}

export interface ContextUsage {
  budget: number;
  used: number;
  compacted: boolean;
}

export type SteerEventType = 'chat.steer.accepted' | 'chat.steer.applied' | 'chat.steer.returned';
export type ArtifactEvent = Base & { type: 'artifact'; data: unknown };

export type ChatEvent = Base &
  (
    | { type: 'heartbeat' }
    | { type: 'assistant.reasoning'; text: string }
    | { type: 'assistant.delta'; text: string; productImageUploadResume?: ResumeMeta }
    | { type: 'tool.call'; call: ToolCall }
    | { type: 'tool.progress'; result: { id: string; data: Record<string, unknown> } }
    | { type: 'tool.result'; result: ToolResultPayload }
    | { type: 'tool.error'; error: string; code: string }
    | { type: 'interrupt'; interrupt: Interrupt }
    | { type: 'done'; finish: string; usage?: unknown; context?: ContextUsage }
    | { type: SteerEventType; steerId: string; reason: string }
    | { type: 'artifact'; data: unknown }
  );

const text = (value: unknown): string => (typeof value === 'string' ? value : '');
const num = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

function readContext(value: unknown): ContextUsage | undefined {
  if (!isRecord(value)) return undefined;
  return { budget: num(value.budget), used: num(value.used), compacted: value.compacted === true };
}

function body(frame: Record<string, unknown>): ChatEvent | undefined {
  switch (frame.type) {
    case 'heartbeat':
      return { type: 'heartbeat' } as ChatEvent;
    case 'assistant.reasoning':
      return { type: 'assistant.reasoning', text: text(frame.text) } as ChatEvent;
    case 'assistant.delta': {
      const resume = frame.product_image_upload_resume;
      return { type: 'assistant.delta', text: text(frame.text), productImageUploadResume: isRecord(resume) ? resume : undefined } as ChatEvent;
    }
    case 'tool.call': {
      const call = frame.call;
      if (!isRecord(call) || !text(call.id)) return undefined;
      return { type: 'tool.call', call: { id: text(call.id), name: text(call.name), skillId: text(call.skill_id), args: call.args } } as ChatEvent;
    }
    case 'tool.progress': {
      const result = frame.result;
      if (!isRecord(result)) return undefined;
      return { type: 'tool.progress', result: { id: text(result.id), data: isRecord(result.data) ? result.data : {} } } as ChatEvent;
    }
    case 'tool.result': {
      const result = frame.result;
      if (!isRecord(result)) return undefined;
      const render = typeof result.render === 'string' ? result.render : undefined;
      return { type: 'tool.result', result: { id: text(result.id), failed: result.failed === true, data: result.data, render } } as ChatEvent;
    }
    case 'tool.error':
      return { type: 'tool.error', error: typeof frame.error === 'string' ? frame.error : frame.error == null ? '' : JSON.stringify(frame.error), code: text(frame.code) } as ChatEvent;
    case 'interrupt': {
      const interrupt = frame.interrupt;
      if (!isRecord(interrupt) || !text(interrupt.id)) return undefined;
      const out: Interrupt = { id: text(interrupt.id) };
      if (typeof interrupt.kind === 'string') out.kind = interrupt.kind;
      if (typeof interrupt.question === 'string') out.question = interrupt.question;
      if (Array.isArray(interrupt.questions)) out.questions = interrupt.questions.filter(isRecord);
      return { type: 'interrupt', interrupt: out } as ChatEvent;
    }
    case 'done':
      return { type: 'done', finish: text(frame.finish) || 'stop', usage: isRecord(frame.usage) ? frame.usage : undefined, context: readContext(frame.context) } as ChatEvent;
    case 'chat.steer.accepted':
    case 'chat.steer.applied':
    case 'chat.steer.returned':
      if (!text(frame.steer_id)) return undefined;
      return { type: frame.type, steerId: text(frame.steer_id), reason: text(frame.reason) } as ChatEvent;
    case 'artifact': {
      const result = frame.result;
      return { type: 'artifact', data: isRecord(result) ? result.data : undefined } as ChatEvent;
    }
    default:
      return undefined;
  }
}

/** A received chat frame as an event; undefined for unknown types and unusable frames. */
export function readChatEvent(frame: unknown): ChatEvent | undefined {
  if (!isRecord(frame) || typeof frame.conv_id !== 'string') return undefined;
  const event = body(frame);
  if (!event) return undefined;
  event.convId = frame.conv_id;
  event.topicId = text(frame.topic_id);
  event.traceId = text(frame.trace_id);
  return event;
}

/** The `artifact` event of any frame: the channel routes it by `conv_id`, so both listener sets see it. */
export function readArtifact(frame: unknown): ArtifactEvent | undefined {
  if (!isRecord(frame) || frame.type !== 'artifact') return undefined;
  const result = frame.result;
  return { type: 'artifact', convId: text(frame.conv_id), topicId: text(frame.topic_id), traceId: text(frame.trace_id), data: isRecord(result) ? result.data : undefined };
}
