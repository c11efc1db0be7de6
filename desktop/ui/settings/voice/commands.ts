// Spoken commands read by local rules: a tab to switch to, or a message for an agent.

export const VOICE_TABS: readonly { tab: string; label: string; aliases: string[] }[] = [
  { tab: 'home', label: '首页', aliases: ['首页', '主页', 'home'] },
  { tab: 'templates', label: '模板', aliases: ['模板', '模板中心', 'template', 'templates'] },
  { tab: 'chat', label: '聊天', aliases: ['聊天', '对话', '会话', 'chat'] },
  { tab: 'tasks', label: '任务', aliases: ['任务', '待办', '任务列表', 'task', 'tasks', 'todo'] },
  { tab: 'files', label: '文件库', aliases: ['文件', '文件库', '资料', '资料库', 'file', 'files'] },
  { tab: 'pages', label: 'Pages', aliases: ['pages', 'page'] },
  { tab: 'workplan', label: '工作计划', aliases: ['工作计划', '计划', '工作台', 'workplan'] },
  { tab: 'office', label: 'Office', aliases: ['office', '办公', '文档'] },
  { tab: 'image', label: '画布', aliases: ['画布', '图片', '图像', '绘图', '作图', 'image', 'canvas'] },
  { tab: 'memory', label: '记忆', aliases: ['记忆', 'memory'] },
  { tab: 'agents', label: '助理', aliases: ['助理', '助理管理', '智能体', 'agent', 'agents'] },
  { tab: 'community', label: '社区', aliases: ['社区', '市场', '社区市场', 'community'] },
  { tab: 'apps', label: '应用', aliases: ['应用', '应用市场', 'apps', 'app'] },
  { tab: 'settings', label: '设置', aliases: ['设置', '配置', '偏好', 'settings'] },
];

const FILLERS = ['帮我', '麻烦', '请', '切换到', '切换', '跳转到', '跳转', '打开', '进入', '回到', '返回', '显示', '查看', '看一下', '看看', '看下', '去', '到'].sort(
  (a, b) => b.length - a.length,
);

export function normalise(text: string): string {
  return text.trim().replace(/[。.!！?？,，、;；\s]+$/u, '');
}

export const tabOf = (tab: string) => VOICE_TABS.find((entry) => entry.tab === tab);

function stripFillers(text: string): string {
  let rest = text;
  for (;;) {
    const filler = FILLERS.find((word) => rest.startsWith(word));
    if (!filler) return rest;
    rest = rest.slice(filler.length).trimStart();
  }
}

const byAlias = (text: string) => VOICE_TABS.find((entry) => entry.aliases.includes(text.toLowerCase()));

const isSendForm = (text: string) => /^(让|叫|告诉|通知)/.test(text) || /^给.*发/.test(text);

/** The tab a navigation command names, or undefined. */
export function navigationTarget(text: string): (typeof VOICE_TABS)[number] | undefined {
  const command = normalise(text);
  if (isSendForm(command)) return undefined;
  const rest = stripFillers(command);
  return byAlias(rest) ?? byAlias(rest.replace(/(页面|模块|功能|一下|吧|页)+$/u, ''));
}

export interface SendIntent {
  agentName?: string;
  text: string;
}

const ASSISTANT_PREFIX = /^.{1,12}?(助手|助理|智能体|机器人|bot)/iu;

function splitAgent(rest: string, agentNames: readonly string[]): { agentName?: string; rest: string } {
  const named = [...agentNames].filter((name) => name && rest.startsWith(name)).sort((a, b) => b.length - a.length)[0];
  if (named) return { agentName: named, rest: rest.slice(named.length) };
  const generic = ASSISTANT_PREFIX.exec(rest);
  return generic ? { rest: rest.slice(generic[0].length) } : { rest };
}

const LEADING = {
  ask: /^(去|帮我|帮忙|[,，\s])+/u,
  tell: /^(说|[,，:：\s])+/u,
  give: /^(发消息|发一条|发条|发个|发)?(说|[,，:：\s])*/u,
};

/** A message for an agent from 让/叫, 告诉/通知 or 给…发 commands, or undefined. */
export function sendIntent(text: string, agentNames: readonly string[]): SendIntent | undefined {
  const command = normalise(text);
  let form: keyof typeof LEADING;
  let rest: string;
  if (/^(让|叫)/.test(command)) [form, rest] = ['ask', command.slice(1)];
  else if (/^(告诉|通知)/.test(command)) [form, rest] = ['tell', command.slice(2)];
  else if (/^给.*发/.test(command)) [form, rest] = ['give', command.slice(1)];
  else return undefined;
  const split = splitAgent(rest.trimStart(), agentNames);
  const message = split.rest.replace(LEADING[form], '');
  return { agentName: split.agentName, text: message || split.rest || rest };
}

/** An agent by exact name, else the first whose name contains the given one or is contained in it. */
export function findAgent<T extends { name?: string }>(agents: readonly T[], name: string | undefined): T | undefined {
  const wanted = name?.trim();
  if (!wanted) return undefined;
  return (
    agents.find((agent) => agent.name === wanted) ??
    agents.find((agent) => !!agent.name && (agent.name.includes(wanted) || wanted.includes(agent.name)))
  );
}
