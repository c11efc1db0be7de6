// One run's reply as a pure function of the events it received. No timers and no I/O: what the
// run must do besides growing the reply is returned as effects.
import { mapErrorText } from '../../shell/errors';
import { DELEGATE_TOOL, delegateOf, delegateSummary, settleDelegate, type Delegate } from './delegates';
import type { ChatEvent, ContextUsage, ToolCall, ToolResultPayload } from './events';
import { addUnique, mediaKindOf, mediaRefs } from './mediaRefs';
import { EMPTY_STOP, TOOL_FAILED_DEFAULT, TOOL_FAILED_GENTLE, TOOL_UNFINISHED, WARNING } from './texts';
import type { ChatMessage, InterruptState, ResumeMeta, ToolStep } from './types';

export type RunEffect =
  | { kind: 'toolCall'; call: ToolCall }
  | { kind: 'toolResult'; result: ToolResultPayload; step?: ToolStep }
  | { kind: 'calendar'; result: unknown }
  | { kind: 'specialist' }
  | { kind: 'context'; context: ContextUsage }
  | { kind: 'productResume'; meta: ResumeMeta };

export interface RunOptions {
  interruptState?: InterruptState;
  resumeMeta?: ResumeMeta;
  completedContentFallback?: string;
  trackDelegates?: boolean;
}

export interface RunState {
  reply: ChatMessage;
  delegates: ReadonlyMap<string, Delegate>;
  finish?: string;
  effects: readonly RunEffect[];
}

const NO_EFFECTS: readonly RunEffect[] = [];
const SPECIALIST_MARK = 'builtin_agent_activation_required';

export const initialRunState = (reply: ChatMessage): RunState => ({ reply, delegates: new Map(), effects: NO_EFFECTS });

const withReply = (state: RunState, reply: ChatMessage, effects = NO_EFFECTS): RunState => ({ ...state, reply, effects });

/** Appends a warning line, after a blank line when there is text already. */
export const appendWarning = (content: string, text: string) => (content ? `${content}\n\n${WARNING}${text}` : `${WARNING}${text}`);

function anchor(content: string): string {
  const cut = content.replace(/\s+$/, '');
  return cut.slice(-40);
}

function replaceStep(tools: ToolStep[], index: number, step: ToolStep): ToolStep[] {
  const next = tools.slice();
  next[index] = step;
  return next;
}

function onToolCall(state: RunState, call: ToolCall): RunState {
  const tools = state.reply.tools ?? [];
  const index = tools.findIndex((s) => s.id === call.id);
  const step: ToolStep =
    index >= 0
      ? { ...tools[index], name: call.name || tools[index].name, type: call.skillId || tools[index].type, args: call.args, status: 'running' }
      : { id: call.id, name: call.name, type: call.skillId, args: call.args, status: 'running', textAnchor: anchor(state.reply.content), reasoningAt: state.reply.reasoning?.length ?? 0 };
  const next = withReply(state, { ...state.reply, tools: index >= 0 ? replaceStep(tools, index, step) : [...tools, step] }, [{ kind: 'toolCall', call }]);
  const delegate = call.name === DELEGATE_TOOL ? delegateOf(call.args) : undefined;
  if (!delegate) return next;
  return { ...next, delegates: new Map(state.delegates).set(call.id, delegate) };
}

function onToolProgress(state: RunState, id: string, data: Record<string, unknown>): RunState {
  const tools = state.reply.tools ?? [];
  const index = id ? tools.findIndex((s) => s.id === id) : -1;
  if (index >= 0) return withReply(state, { ...state.reply, tools: replaceStep(tools, index, { ...tools[index], progress: data, status: 'running' }) });
  if (typeof data.tool !== 'string' || !data.tool) return state.effects === NO_EFFECTS ? state : { ...state, effects: NO_EFFECTS };
  const step: ToolStep = { id: id || `progress-${tools.length}`, name: data.tool, status: 'running', progress: data, textAnchor: anchor(state.reply.content), reasoningAt: state.reply.reasoning?.length ?? 0 };
  return withReply(state, { ...state.reply, tools: [...tools, step] });
}

function onToolResult(state: RunState, result: ToolResultPayload): RunState {
  const tools = state.reply.tools ?? [];
  let index = result.id ? tools.findIndex((s) => s.id === result.id) : -1;
  if (index < 0) index = tools.findIndex((s) => s.status === 'running');
  const effects: RunEffect[] = [];
  let reply = state.reply;
  let step: ToolStep | undefined;
  if (index >= 0) {
    step = { ...tools[index], status: result.failed ? 'error' : 'success', result: result.data };
    if (result.render !== undefined) step.render = result.render;
    reply = { ...reply, tools: replaceStep(tools, index, step) };
    const kind = mediaKindOf(step.name);
    if (kind && !result.failed) {
      const field = kind === 'images' ? 'generatedImages' : 'generatedVideos';
      const merged = addUnique(reply[field], mediaRefs(kind, result.data));
      if (merged !== reply[field]) reply[field] = merged;
    }
    if (step.name === 'calendar_create' && !result.failed) effects.push({ kind: 'calendar', result: result.data });
  }
  effects.unshift({ kind: 'toolResult', result, step });
  let delegates = state.delegates;
  const delegate = step ? delegates.get(step.id) : undefined;
  if (delegate && step) {
    const settled = settleDelegate(delegate, result.data, result.failed);
    const next = new Map(delegates);
    if (settled) next.set(step.id, settled);
    else next.delete(step.id);
    delegates = next;
  }
  return { ...state, reply, delegates, effects };
}

const endRunning = (tools: ToolStep[] | undefined, text: string): ToolStep[] | undefined =>
  tools?.some((s) => s.status === 'running') ? tools.map((s) => (s.status === 'running' ? { ...s, status: 'error', result: text } : s)) : tools;

function onToolError(state: RunState, error: string, code: string): RunState {
  const mapped = mapErrorText(error, { fallback: TOOL_FAILED_DEFAULT, fallbackOnEmpty: true }) ?? TOOL_FAILED_DEFAULT;
  const shown = code === 'tool_failed' ? TOOL_FAILED_GENTLE : mapped;
  const reply = { ...state.reply, tools: endRunning(state.reply.tools, mapped), content: appendWarning(state.reply.content, shown) };
  return withReply(state, reply, error.includes(SPECIALIST_MARK) ? [{ kind: 'specialist' }] : NO_EFFECTS);
}

function onDone(state: RunState, finish: string, usage: unknown, context: ContextUsage | undefined, options: RunOptions): RunState {
  const effects: RunEffect[] = [];
  let reply: ChatMessage = { ...state.reply };
  if (usage !== undefined) reply.usage = usage;
  if (context && context.budget > 0) effects.push({ kind: 'context', context });
  if (finish !== 'interrupt' && finish !== 'cancelled') reply.tools = endRunning(reply.tools, TOOL_UNFINISHED);
  const tools = reply.tools ?? [];
  if (finish === 'stop') {
    const unsettled = tools.some((s) => s.status === 'running' || s.status === 'error');
    if (!reply.content && !unsettled && options.completedContentFallback) reply.content = options.completedContentFallback;
    const summary = options.trackDelegates ? delegateSummary(state.delegates.values()) : '';
    if (summary) reply.content = reply.content ? `${reply.content}\n\n${summary}` : summary;
    if (!reply.content && !tools.length && !reply.interrupt) reply.content = EMPTY_STOP;
  }
  return { ...state, reply, finish, effects };
}

/** The run's state after one event of its conversation. */
export function reduceRun(state: RunState, event: ChatEvent, options: RunOptions = {}): RunState {
  switch (event.type) {
    case 'assistant.reasoning':
      return withReply(state, { ...state.reply, reasoning: (state.reply.reasoning ?? '') + event.text });
    case 'assistant.delta': {
      const reply = { ...state.reply, content: state.reply.content + event.text };
      if (!event.productImageUploadResume) return withReply(state, reply);
      reply.productImageUploadResume = event.productImageUploadResume;
      return withReply(state, reply, [{ kind: 'productResume', meta: event.productImageUploadResume }]);
    }
    case 'tool.call':
      return onToolCall(state, event.call);
    case 'tool.progress':
      return onToolProgress(state, event.result.id, event.result.data);
    case 'tool.result':
      return onToolResult(state, event.result);
    case 'tool.error':
      return onToolError(state, event.error, event.code);
    case 'interrupt':
      return withReply(state, {
        ...state.reply,
        interrupt: event.interrupt,
        interruptState: options.interruptState ?? 'active',
        ...(options.resumeMeta ? { interruptResume: options.resumeMeta } : {}),
      });
    case 'done':
      return onDone(state, event.finish, event.usage, event.context, options);
    default:
      return state.effects === NO_EFFECTS ? state : { ...state, effects: NO_EFFECTS };
  }
}
