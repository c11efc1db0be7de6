// Slash commands that call a device tool directly instead of starting a run.

export type RunTool = (tool: string, args: Record<string, unknown>) => Promise<unknown>;

export const CALC_USAGE = '用法:/calc <表达式>,如 /calc 123*456';
export const MEMORY_SAVE_USAGE = '用法:/memory save <key> <value>';
export const MEMORY_GET_USAGE = '用法:/memory get <key>';
export const MEMORY_USAGE = '用法:/memory save <key> <value> | /memory get <key> | /memory list';

interface ToolReply {
  result?: unknown;
  error?: unknown;
}

const asText = (value: unknown) => (typeof value === 'string' ? value : value === undefined || value === null ? '' : JSON.stringify(value));

async function call(runTool: RunTool, tool: string, args: Record<string, unknown>): Promise<ToolReply> {
  const reply = await runTool(tool, args);
  return (typeof reply === 'object' && reply !== null ? reply : {}) as ToolReply;
}

const failed = (reply: ToolReply) => reply.error !== undefined && reply.error !== null && reply.error !== '';

async function calc(rest: string, runTool: RunTool): Promise<string> {
  const expression = rest.trim();
  if (!expression) return CALC_USAGE;
  const reply = await call(runTool, 'calc', { expression });
  return failed(reply) ? `⚠️ ${asText(reply.error)}` : `🧮 ${expression} = ${asText(reply.result)}`;
}

async function memory(words: string[], runTool: RunTool): Promise<string> {
  const [sub, key, ...rest] = words;
  if (sub === 'save') {
    if (!key) return MEMORY_SAVE_USAGE;
    const reply = await call(runTool, 'mem_save', { key, value: rest.join(' ') });
    return failed(reply) ? `⚠️ ${asText(reply.error)}` : `🧠 ${asText(reply.result)}`;
  }
  if (sub === 'get') {
    if (!key) return MEMORY_GET_USAGE;
    const reply = await call(runTool, 'mem_get', { key });
    return failed(reply) ? `⚠️ ${asText(reply.error)}` : `🧠 ${key} = ${asText(reply.result)}`;
  }
  if (sub === 'list') {
    const reply = await call(runTool, 'mem_list', {});
    const result = asText(reply.result);
    return result ? `🧠 ${result}` : asText(reply.error);
  }
  return MEMORY_USAGE;
}

/** The reply to a slash command, or undefined when the input is an ordinary turn. */
export async function runSlashCommand(input: string, runTool: RunTool): Promise<string | undefined> {
  const trimmed = input.trim();
  const [head = '', ...words] = trimmed.split(/\s+/);
  if (head !== '/calc' && head !== '/memory' && head !== '/mem') return undefined;
  try {
    if (head === '/calc') return await calc(trimmed.slice(head.length), runTool);
    return await memory(words, runTool);
  } catch (error) {
    return `⚠️ ${error instanceof Error ? error.message : String(error)}`;
  }
}
