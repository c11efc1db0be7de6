// The knowledge service's HTTP reference, as static data.

export interface Param {
  name: string;
  place: string;
  type: string;
  meaning: string;
}

export const TOC = [
  { group: '开始', entries: [['overview', '概述'], ['authentication', '认证']] },
  { group: 'OpenAI 兼容 API', entries: [['chat-completion', '创建对话补全'], ['agent-completion', '创建 Agent 补全']] },
  { group: '参考', entries: [['errors', '错误码']] },
] as const;

/** Badge colours by method: GET blue, POST green, PATCH amber, anything else red. */
export function methodTone(method: string): string {
  switch (method.toUpperCase()) {
    case 'GET':
      return 'bg-blue-500/15 text-blue-600 dark:text-blue-400';
    case 'POST':
      return 'bg-emerald-500/15 text-emerald-600 dark:text-emerald-400';
    case 'PATCH':
      return 'bg-amber-500/15 text-amber-600 dark:text-amber-400';
    default:
      return 'bg-red-500/15 text-red-600 dark:text-red-400';
  }
}

export const CHAT_PARAMS: Param[] = [
  { name: 'chat_id', place: 'path', type: 'string', meaning: '必填。已存在的对话助手 ID。' },
  { name: 'model', place: 'body', type: 'string', meaning: '必填。填写占位值 model 时沿用助手自身配置的模型。' },
  { name: 'messages', place: 'body', type: 'object[]', meaning: '必填。消息列表，至少包含一条 user 消息。' },
  { name: 'stream', place: 'body', type: 'boolean', meaning: '是否流式返回；为 false 时一次返回完整回复。' },
  { name: 'extra_body', place: 'body', type: 'object', meaning: '检索相关的扩展选项，如 reference、metadata_condition。' },
];

export const AGENT_PARAMS: Param[] = [
  { name: 'agent_id', place: 'path', type: 'string', meaning: '必填。要调用的 Agent ID。' },
  { name: 'model', place: 'body', type: 'string', meaning: '必填。模型由服务端决定，可填写任意文本。' },
  { name: 'messages', place: 'body', type: 'object[]', meaning: '必填。消息列表，至少包含一条 user 消息。' },
  { name: 'stream', place: 'body', type: 'boolean', meaning: '是否流式返回。' },
  { name: 'session_id', place: 'body', type: 'string', meaning: '可选。Agent 会话 ID，用于延续已有对话。' },
];

export const ERRORS = [
  ['400', 'HTTP', 'Bad Request', '请求参数无效。'],
  ['401', 'HTTP', 'Unauthorized', '认证失败或 API Key 无效。'],
  ['403', 'HTTP', 'Forbidden', '当前 Key 无权访问资源。'],
  ['404', 'HTTP', 'Not Found', '资源不存在。'],
  ['500', 'HTTP', 'Internal Server Error', '服务端内部错误。'],
  ['1001', '业务', 'Invalid Chunk ID', '无效的分块 ID。'],
  ['1002', '业务', 'Chunk Update Failed', '分块更新失败。'],
] as const;

export const HEALTH_EXAMPLE = `curl -X GET {address}/api/v1/system/healthz`;

export const CHAT_EXAMPLE = `curl -X POST {address}/api/v1/openai/{chat_id}/chat/completions \\
  -H "Authorization: Bearer <API_KEY>" \\
  -H "Content-Type: application/json" \\
  -d '{
    "model": "model",
    "messages": [{ "role": "user", "content": "介绍一下这个知识库" }],
    "stream": false
  }'`;

export const AGENT_EXAMPLE = `curl -X POST {address}/api/v1/agents_openai/{agent_id}/chat/completions \\
  -H "Authorization: Bearer <API_KEY>" \\
  -H "Content-Type: application/json" \\
  -d '{
    "model": "any",
    "messages": [{ "role": "user", "content": "总结本周的工作" }],
    "stream": true
  }'`;
