// One agent turn: the streamed answer, page-side tool calls answered while the stream goes on,
// cancellation, and done or error reported once.
export const STREAM_PATH = '/api/app-bridge/agent/stream';
export const TOOL_RESULT_PATH = '/api/app-bridge/agent/stream/tool-result';
export const CANCEL_PATH = '/api/app-bridge/agent/stream/cancel';
export const CONTEXT_LIMIT = 6000;

export interface ToolDefinition {
  name: string;
  description: string;
  parameters: Record<string, unknown>;
}

export interface ToolRunner {
  catalogue: readonly ToolDefinition[];
  /** The tool's result, or undefined when it is no tool of this page; `snapshot` is the turn's canvas. */
  run(name: string, args: unknown, snapshot?: unknown): Promise<unknown> | undefined;
}

export interface TurnDeps {
  token(): Promise<string>;
  stream(path: string, body: unknown, token: string, onEvent: (event: string, data: unknown) => void, signal: AbortSignal): Promise<void>;
  post(path: string, body: unknown): Promise<unknown>;
}

export interface TurnOptions {
  snapshot?: unknown;
  model?: string;
  agentId?: string;
}

export interface TurnCallbacks {
  onText(text: string): void;
  onToolStart(name: string, args: unknown): void;
  onToolEnd(name: string, result: unknown): void;
  onDone(): void;
  onError(message: string): void;
}

/** The snapshot as JSON text, cut to 6000 characters with a mark; empty when there is none or it cannot be written. */
export function contextText(snapshot: unknown): string {
  if (snapshot === undefined || snapshot === null) return '';
  let text: string;
  try {
    text = JSON.stringify(snapshot) ?? '';
  } catch {
    return '';
  }
  return text.length > CONTEXT_LIMIT ? `${text.slice(0, CONTEXT_LIMIT)}…(截断)` : text;
}

const field = (data: unknown, name: string): unknown => (data && typeof data === 'object' ? (data as Record<string, unknown>)[name] : undefined);
const textField = (data: unknown, name: string): string | undefined => {
  const value = field(data, name);
  return typeof value === 'string' && value ? value : undefined;
};

/** A tool's answer: its result, an unknown name's error, or a thrown failure's message. */
export async function runTool(tools: ToolRunner, name: string, args: unknown, snapshot?: unknown): Promise<unknown> {
  try {
    const running = tools.run(name, args, snapshot);
    return running === undefined ? { error: `未知工具: ${name}` } : await running;
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}

export function runAgentTurn(input: string, options: TurnOptions, tools: ToolRunner, callbacks: TurnCallbacks, deps: TurnDeps): { cancel(): void; finished: Promise<void> } {
  const controller = new AbortController();
  let sessionId: string | undefined;
  let ended = false;
  let cancelled = false;
  const end = (error?: string) => {
    if (ended) return;
    ended = true;
    if (error === undefined) callbacks.onDone();
    else callbacks.onError(error);
  };

  const answerTool = async (data: unknown) => {
    const name = textField(data, 'name') ?? '';
    const args = field(data, 'args');
    callbacks.onToolStart(name, args);
    const result = await runTool(tools, name, args, options.snapshot);
    callbacks.onToolEnd(name, result);
    const body = { session_id: textField(data, 'session_id') ?? sessionId, call_id: field(data, 'call_id'), result: result === undefined ? 'null' : JSON.stringify(result) };
    await deps.post(TOOL_RESULT_PATH, body).catch(() => undefined);
  };

  const onEvent = (event: string, data: unknown) => {
    if (ended) return;
    if (event === 'session') sessionId = textField(data, 'session_id') ?? sessionId;
    else if (event === 'chat' && field(data, 'type') === 'assistant.delta') {
      const text = field(data, 'text');
      if (typeof text === 'string') callbacks.onText(text);
    } else if (event === 'site_tool_call') void answerTool(data); // never held up by the tool
    else if (event === 'error') {
      end(textField(data, 'error') ?? (typeof data === 'string' && data ? data : 'Agent 出错'));
      controller.abort();
    }
  };

  const body = {
    input,
    context: contextText(options.snapshot),
    tools: tools.catalogue.map(({ name, description, parameters }) => ({ name, description, parameters })),
    ...(options.model ? { model: options.model } : {}),
    ...(options.agentId ? { agent_id: options.agentId } : {}),
  };

  const finished = (async () => {
    try {
      await deps.stream(STREAM_PATH, body, await deps.token(), onEvent, controller.signal);
      end();
    } catch (error) {
      if (cancelled) end();
      else end((error instanceof Error && error.message) || 'Agent 出错');
    }
  })();

  return {
    finished,
    cancel() {
      if (ended) return;
      cancelled = true;
      controller.abort();
      if (sessionId) void deps.post(CANCEL_PATH, { session_id: sessionId }).catch(() => undefined);
      end();
    },
  };
}
