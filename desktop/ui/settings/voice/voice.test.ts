import { describe, expect, it } from 'vitest';
import { findAgent, navigationTarget, normalise, sendIntent } from './commands';
import { readModelReply, systemPrompt } from './modelReply';

const agents = [{ name: '写作助手' }, { name: '写作' }, { name: '数据分析师' }];
const names = agents.map((agent) => agent.name);

describe('navigation commands', () => {
  it.each([
    ['打开社区页面', 'community'],
    ['帮我打开任务列表。', 'tasks'],
    ['请切换到设置吧', 'settings'],
    ['看一下 Pages', 'pages'],
    ['去记忆模块一下', 'memory'],
    ['回到首页！', 'home'],
    ['TODO', 'tasks'],
    ['打开冰箱', undefined],
    ['让写作助手打开设置', undefined],
    ['给写作发设置', undefined],
  ])('%s → %s', (text, tab) => expect(navigationTarget(text)?.tab).toBe(tab));

  it('trims trailing punctuation and spaces', () => {
    expect(normalise('  打开设置 。！ ')).toBe('打开设置');
  });
});

describe('send commands', () => {
  it.each([
    ['让写作助手 帮我写一段开场白', { agentName: '写作助手', text: '写一段开场白' }],
    ['叫数据分析师去，整理报表。', { agentName: '数据分析师', text: '整理报表' }],
    ['告诉写作：明天交稿', { agentName: '写作', text: '明天交稿' }],
    ['通知客服机器人说 今天休息', { agentName: undefined, text: '今天休息' }],
    ['给写作助手发消息说，改标题', { agentName: '写作助手', text: '改标题' }],
    ['让AI bot写首诗', { agentName: undefined, text: '写首诗' }],
    ['让写作助手', { agentName: '写作助手', text: '写作助手' }],
    ['打开设置', undefined],
  ])('%s', (text, intent) => expect(sendIntent(text, names)).toEqual(intent));

  it.each([
    ['写作助手', '写作助手'],
    ['分析', '数据分析师'],
    ['数据分析师小王', '数据分析师'],
    ['画图', undefined],
    ['', undefined],
  ])('agent lookup %s', (name, found) => expect(findAgent(agents, name)?.name).toBe(found));
});

describe('model reply', () => {
  it.each([
    ['好的，结果如下：{"mode":"navigate","tab":"files"} 希望有帮助', { mode: 'navigate', tab: 'files' }],
    ['{"mode":"navigate","tab":"nowhere"}', { mode: 'unknown' }],
    ['```json\n{"mode":"send","agentName":"分析","text":"出周报"}\n```', { mode: 'send', agentName: '数据分析师', text: '出周报' }],
    ['{"mode":"send","agentName":"陌生人","text":"你好"}', { mode: 'send', agentName: undefined, text: '你好' }],
    ['{"mode":"send","text":"  "}', { mode: 'unknown' }],
    ['{"mode": broken}', { mode: 'unknown' }],
    ['没有 JSON', { mode: 'unknown' }],
    ['} 反了 {', { mode: 'unknown' }],
  ])('%j', (reply, intent) => expect(readModelReply(reply, agents)).toEqual(intent));

  it('lists tabs and agents, or none', () => {
    expect(systemPrompt([])).toContain('(暂无)');
    expect(systemPrompt(names)).toContain('home(首页)、templates(模板)');
    expect(systemPrompt(names)).toContain('{"mode":"unknown"}');
  });
});
