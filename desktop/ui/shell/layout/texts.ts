// The interface's text table (one language) with "{{name}}" placeholders.

const TEXTS = {
  'topic.title': '话题',
  'topic.new': '新话题',
  'topic.empty': '点击发送可将当前会话保存为话题。',
  'topic.autoName': '智能命名',
  'topic.delete': '删除话题',
  'topic.default': '默认话题',
  'topic.untitled': '未命名话题',
  'topic.awaitingInput': '待确认',
  'chat.placeholder': '输入消息，Enter 发送 / Shift+Enter 换行',
  'chat.send': '发送',
  'chat.stop': '停止',
  'chat.empty.title': '开始一段对话',
  'chat.empty.greeting': '你好，我是 {{name}}，今天想做什么？',
  'titlebar.minimize': '最小化',
  'titlebar.maximize': '最大化',
  'titlebar.restore': '还原',
  'titlebar.close': '关闭',
} as const;

export type TextKey = keyof typeof TEXTS;

export function t(key: TextKey, values: Record<string, string | number> = {}): string {
  return TEXTS[key].replace(/\{\{(\w+)\}\}/g, (whole, name: string) => (name in values ? String(values[name]) : whole));
}
