// Which properties each usage event may carry; anything else is dropped before it is queued.

export const COMMON_PROPERTIES = ['page', 'topic_id', 'conv_id', 'agent_id'] as const;

export const EVENT_PROPERTIES: Readonly<Record<string, readonly string[]>> = {
  'page.view': ['page', 'from', 'from_ms'],
  'nav.click': ['target'],
  'agent.open': ['agent_id'],
  'agent.select': ['agent_id'],
  'agent.configure': ['agent_id', 'section', 'create'],
  'task.create_start': ['entry'],
  'task.create': ['task_id', 'kind'],
  'task.view': ['task_id'],
  'task.run': ['task_id'],
  'template.open': ['template_id', 'scene'],
  'session.create': ['entry', 'template_id'],
  'app.market_open': [],
  'app.install': ['app_id', 'source'],
  'app.open': ['app_id'],
  'knowledge.open': ['kb_id'],
  'knowledge.upload': ['kb_id', 'count'],
  'knowledge.grant': ['app_id', 'access_mode', 'kb_count'],
  'ui.click': ['target', 'path', 'role', 'text'],
  'session.send': ['kind', 'input_len', 'attach_count'],
  'session.first_token': ['ms'],
  'session.done': ['finish', 'ms', 'server_trace_id'],
  'session.fail': ['reason', 'ms'],
  'session.interrupt': ['kind', 'ms'],
  'error.js': ['message', 'source', 'stack'],
  'error.promise': ['message', 'stack'],
  'error.render': ['message', 'stack'],
  'error.resource': ['tag', 'src'],
  'error.native': ['command', 'message'],
  'net.http': ['method', 'host', 'path', 'status', 'code', 'ms', 'error'],
  'net.ws': ['state', 'code', 'attempt', 'offline_ms'],
  'perf.startup': ['ms'],
  'track.dropped': ['count'],
};

export function isAllowedProperty(eventName: string, property: string): boolean {
  return (COMMON_PROPERTIES as readonly string[]).includes(property) || (EVENT_PROPERTIES[eventName] ?? []).includes(property);
}
