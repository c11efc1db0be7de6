// The demo content of group chats, plans and the send queue: a group conversation with its members
// and a discussion, the launch topic's five-day plan, and two messages waiting in a queue.
import { uiData } from '../services/ui.js';
import { sendQueueData } from '../services/conversations.js';
import { chatPlanTasks, taskData } from '../services/tasks.js';

const at = (hour, minute) => `2026-12-17T${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}:00.000Z`;
const text = (value) => [{ type: 'text', text: value }];

const GROUP_SESSION = { id: 'session-group', agent_id: 'boss', title: '年终活动小组', created_at: at(3, 0), updated_at: at(3, 5) };
const GROUP_TOPIC = { id: 'topic-group', session_id: GROUP_SESSION.id, agent_id: 'boss', title: '年终活动小组', created_at: at(3, 0), updated_at: at(3, 5) };

const discussion = [
  { id: 'demo-group-1', topic_id: GROUP_TOPIC.id, thread_id: '', role: 'user', content: text('大家给年终活动出出主意。'), created_at: at(3, 0) },
  { id: 'demo-group-2', topic_id: GROUP_TOPIC.id, thread_id: '', role: 'assistant', content: text('🧠 主管:先请文案出主题，再请分析师看预算。'), created_at: at(3, 1), meta: { name: '主管', avatar: '🧠' } },
  { id: 'demo-group-3', topic_id: GROUP_TOPIC.id, thread_id: '', role: 'assistant', content: text('主题建议：“年终不打烊，好礼送到家”。'), created_at: at(3, 2), meta: { name: '文案策划', agent_id: 'writer' } },
  { id: 'demo-group-4', topic_id: GROUP_TOPIC.id, thread_id: '', role: 'assistant', content: text('预算按去年同期上浮 10%，重点投在短视频。'), created_at: at(3, 3), meta: { name: '数据分析师', agent_id: 'analyst' } },
];

export function seed(state) {
  const ui = uiData(state);
  ui.sessions.push(GROUP_SESSION);
  ui.topics.push(GROUP_TOPIC);
  ui.settings = { ...ui.settings, groups: { ...(ui.settings?.groups ?? {}), [GROUP_SESSION.id]: { members: ['writer', 'analyst'], moderator: { enabled: true } } } };
  state.messages.push(...discussion);
  taskData(state).tasks.push(...chatPlanTasks('topic-launch', '2026-12-16T02:00:00Z'));
  sendQueueData(state).items['topic-weekly'] = [
    { id: 'q-demo-1', text: '顺便把周五的外拍清单也列一下', payload: {}, sort_key: 1, held: false },
    { id: 'q-demo-2', text: '再提醒我周三评审文案', payload: {}, sort_key: 2, held: true },
  ];
}
