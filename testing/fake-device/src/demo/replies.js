// Demo replies that show how agent answers are drawn: rich markdown with math and code, a step
// chain, a question step, generated images to choose from, a failed video, a balance notice and an
// open two-question form.
import { addFile } from '../services/files.js';

const POSTER_COLOURS = ['#c0392b', '#d4a017', '#2e86c1', '#28b463', '#8e44ad'];
const poster = (colour, n) =>
  Buffer.from(`<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240"><rect width="240" height="240" fill="${colour}"/><text x="120" y="130" font-size="40" text-anchor="middle" fill="#fff">${n}</text></svg>`, 'utf8');

const at = (hour, minute) => `2026-12-17T${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}:00.000Z`;
const text = (value) => [{ type: 'text', text: value }];
const TOPIC = 'topic-replies';

function message(id, role, content, created, extra = {}) {
  return { id, topic_id: TOPIC, thread_id: '', role, content: text(content), created_at: created, ...extra };
}

const RICH = [
  '## 方案对比',
  '',
  '| 方案 | 成本 | 周期 |',
  '|---|---|---|',
  '| 线上投放 | 3 万 | 7 天 |',
  '| 线下活动 | 5 万 | 14 天 |',
  '',
  '- [x] 预算确认',
  '- [ ] 场地预订',
  '',
  '转化率估算见脚注[^1]，欧拉公式 $e^{i\\pi}+1=0$：',
  '',
  '$$',
  '\\sum_{n=1}^{\\infty} \\frac{1}{n^2} = \\frac{\\pi^2}{6}',
  '$$',
  '',
  '```python',
  'def roi(cost, income):',
  '    return (income - cost) / cost',
  '```',
  '',
  '```text',
  '年终好礼限时抢购，全场满减不停歇！#年终促销 #好物推荐',
  '```',
  '',
  '回到 [本周安排](quillmar-topic:topic-weekly?agent=boss)，或打开 [演示应用](/app/demo/?from=chat)。',
  '',
  '[^1]: 按去年同期的 2.4% 估算。',
].join('\n');

const buildMessages = (posters) => [
  message('demo-replies-1', 'user', '对比一下两个推广方案。', at(3, 0)),
  message('demo-replies-2', 'assistant', `<think>先比较成本和周期，再给出计算方法。</think>${RICH}`, at(3, 1), {
    model: 'demo-model',
    meta: { usage: { prompt_tokens: 210, completion_tokens: 1034, total_tokens: 1244 }, duration_ms: 12_300 },
  }),
  message('demo-replies-3', 'user', '出几张海报图，再做一个短视频。', at(3, 5)),
  message('demo-replies-4', 'assistant', '海报已生成，视频没有做成。', at(3, 6), {
    tools: [
      { id: 'demo-img', name: 'image_generate', args: { prompt: '年终促销海报' }, status: 'success', result: { candidates: true, text: '已生成 5 张' } },
      { id: 'demo-video', name: 'video_generate', args: { prompt: '促销短视频' }, status: 'error', result: 'InputVideoSensitiveContentDetected' },
      {
        id: 'demo-ask',
        name: 'ask_user',
        args: { questions: [{ question: '海报用哪种主色？', header: '主色', options: [{ label: '红色' }, { label: '金色' }] }] },
        status: 'success',
        result: '{"outcome":"skipped","answers":[]}',
      },
    ],
    meta: { generated_images: posters },
  }),
  message('demo-replies-5', 'user', '继续细化投放计划。', at(3, 10)),
  message('demo-replies-6', 'assistant', '计划的前半部分已整理好。\n\n⚠️ 账户余额不足，请充值后继续使用。', at(3, 11)),
  message('demo-replies-7', 'user', '那先定下节奏吧。', at(3, 12)),
  message('demo-replies-8', 'assistant', '开始之前需要你确认两件事。', at(3, 13), {
    meta: {
      interrupt: {
        id: 'demo-plan',
        kind: 'ask_user',
        questions: [
          { question: '投放渠道选哪个？', header: '渠道', options: [{ label: '线上', value: 'online' }, { label: '线下', value: 'offline' }], recommended_option: '线上' },
          { question: '还有别的要求吗？', allow_other: true, options: [{ label: '没有' }] },
        ],
      },
      interrupt_state: 'active',
    },
  }),
];

export function seed(state) {
  const topics = state.ui?.topics;
  if (Array.isArray(topics)) {
    topics.push({ id: TOPIC, session_id: 'session-boss', agent_id: 'boss', title: '回复展示', created_at: at(3, 0), updated_at: at(3, 13) });
  }
  const posters = POSTER_COLOURS.map((colour, index) => {
    const content = poster(colour, index + 1);
    return `file:${addFile(state, { name: `海报${index + 1}.svg`, mime: 'image/svg+xml', size: content.length, content }).id}`;
  });
  state.messages.push(...buildMessages(posters));
}
