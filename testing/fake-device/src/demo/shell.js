// The shell's demo content: the brand, one Home account with one bound device, and the
// device's agents, sessions, topics and stats, so the main layout has something in it.
import { defaultUiData } from '../services/ui.js';

// Signs in to Home and, with the same phone and password, to the device.
export const DEMO_ACCOUNT = { phone: '13800000000', password: 'demo1234' };

export const DEMO_DEVICE_ID = 'demo-box-01';

const agents = [
  { id: 'boss', name: '主管', role: 'master', description: '统筹团队、分派任务', tags: { category: 'digital-employee' } },
  { id: 'writer', name: '文案策划', description: '撰写宣传文案与产品介绍', tags: { category: 'digital-employee' } },
  { id: 'analyst', name: '数据分析师', description: '整理表格、生成报表', tags: { category: 'digital-employee' } },
  { id: 'image-designer', name: '图片设计师', description: '海报与配图', tags: { category: 'digital-employee' } },
];

const at = (day, hour) => `2026-12-${String(day).padStart(2, '0')}T${String(hour).padStart(2, '0')}:00:00+08:00`;

const sessions = [
  { id: 'session-boss', agent_id: 'boss', title: '主管', created_at: at(10, 9), updated_at: at(17, 18) },
  { id: 'session-writer', agent_id: 'writer', title: '文案策划', created_at: at(11, 10), updated_at: at(17, 11) },
  { id: 'session-analyst', agent_id: 'analyst', title: '数据分析师', created_at: at(12, 14), updated_at: at(16, 16) },
];

const topics = [
  { id: 'topic-weekly', session_id: 'session-boss', agent_id: 'boss', title: '本周工作安排', created_at: at(14, 9), updated_at: at(17, 18) },
  { id: 'topic-launch', session_id: 'session-boss', agent_id: 'boss', title: '新品发布会筹备', created_at: at(12, 15), updated_at: at(16, 10) },
  { id: 'topic-slogan', session_id: 'session-writer', agent_id: 'writer', title: '年终促销标语', created_at: at(15, 11), updated_at: at(17, 11) },
  { id: 'topic-sales', session_id: 'session-analyst', agent_id: 'analyst', title: '十一月销售报表', created_at: at(13, 14), updated_at: at(16, 16) },
];

export function seed(state, { url }) {
  const { phone, password } = DEMO_ACCOUNT;
  const ui = defaultUiData();
  // the interface signs in to Home under its brand's account system
  state.accounts.home[`${ui.brand.code}:${phone}`] = password;
  state.accounts.device[phone] = password;
  state.cloud.user = { id: 1001, phone, nickname: '演示用户' };
  state.cloud.devices = [{ device_id: DEMO_DEVICE_ID, name: '演示盒子', address: url, tunnel: true, online: true }];
  state.ui = {
    ...ui,
    user: { id: 1, username: phone, display_name: '演示用户' },
    agents,
    sessions,
    topics,
    stats: { agents: agents.length, topics: topics.length, messages: 128 },
  };
}
