// Demo replies that show how agent answers are drawn: rich markdown with math and code, a step
// chain, a question step, generated images to choose from, a failed video, a balance notice and an
// open two-question form; a second topic with cards (visual, short-video works), attached files for
// the preview dialog and "本次文件", and an html block for the artifact panel.
import { addFile } from '../services/files.js';

const POSTER_COLOURS = ['#c0392b', '#d4a017', '#2e86c1', '#28b463', '#8e44ad'];
const poster = (colour, n) =>
  Buffer.from(`<svg xmlns="http://www.w3.org/2000/svg" width="240" height="240"><rect width="240" height="240" fill="${colour}"/><text x="120" y="130" font-size="40" text-anchor="middle" fill="#fff">${n}</text></svg>`, 'utf8');

const at = (hour, minute) => `2026-12-17T${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}:00.000Z`;
const text = (value) => [{ type: 'text', text: value }];
const TOPIC = 'topic-replies';
const CARDS_TOPIC = 'topic-cards';

function message(id, role, content, created, extra = {}, topic = TOPIC) {
  return { id, topic_id: topic, thread_id: '', role, content: text(content), created_at: created, ...extra };
}

const cardMessage = (id, role, content, created, extra = {}) => message(id, role, content, created, extra, CARDS_TOPIC);

const SALES_CSV = '\uFEFF门店,一月,二月,三月\n"北京, 朝阳",1200,1350,1500\n上海,980,1100,1240\n广州,760,820,905\n';
const NOTES_MD = '# 周会纪要\n\n- 渠道占比稳定\n- 下周上新两款\n';
const LANDING = ['```html', '<!doctype html>', '<h1>年终促销</h1>', '<p id="state">脚本未运行</p>', "<script>document.getElementById('state').textContent = '脚本已运行';</script>", '```'].join('\n');

function attachment(state, name, mime, content) {
  const file = addFile(state, { name, mime, size: content.length, content });
  return { id: file.id, source: 'upload', kind: 'file', name, mime, size: content.length, file_id: file.id };
}

const buildCardMessages = (files) => [
  cardMessage('demo-cards-1', 'user', '把渠道占比和本周总结画出来。', at(4, 0)),
  cardMessage('demo-cards-2', 'assistant', '图示如下。', at(4, 1), {
    tools: [
      {
        id: 'demo-pie',
        name: 'render_visual',
        args: { type: 'pie' },
        status: 'success',
        result: { type: 'pie', title: '渠道占比', unit: '%', items: [{ label: '线上', value: 52 }, { label: '门店', value: 31 }, { label: '社群', value: 17 }] },
      },
      {
        id: 'demo-summary',
        name: 'render_visual',
        args: { type: 'summary' },
        status: 'success',
        result: {
          type: 'summary',
          title: '本周复盘',
          conclusion: '整体达成 92%，线上渠道带动增长。',
          status: 'partial',
          items: [{ label: '投放报表', desc: '按渠道拆分' }, { label: '门店排期' }],
          findings: ['周末转化更高'],
          next: ['补齐社群素材'],
          risks: ['库存偏紧'],
        },
      },
    ],
  }),
  cardMessage('demo-cards-3', 'user', '看看这个账号最近的作品。', at(4, 5)),
  cardMessage('demo-cards-4', 'assistant', '找到三条作品。', at(4, 6), {
    tools: [
      {
        id: 'demo-works',
        name: 'douyin_user_works',
        render: 'douyin-works',
        args: { user: '小店日常' },
        status: 'success',
        result: {
          nickname: '小店日常',
          works: [
            { aweme_id: '7300000000000000001', title: '年终开箱', digg_count: 12800, comment_count: 320, play_count: 560000, create_time: 1797436800 },
            { aweme_id: '7300000000000000002', title: '门店探访', digg_count: 5400, comment_count: 88, play_count: 120000, create_time: 1797350400 },
            { aweme_id: '7300000000000000003', title: '新品试吃', digg_count: 980, comment_count: 12, play_count: 30500, create_time: 1797264000 },
          ],
        },
      },
    ],
  }),
  cardMessage('demo-cards-5', 'user', '帮我看看这份销量表和周会纪要。', at(4, 10), { meta: { attachments: files } }),
  cardMessage('demo-cards-6', 'assistant', `表格里北京增长最快。顺手做了一个活动页：\n\n${LANDING}`, at(4, 11)),
];

function seedCards(state) {
  const files = [
    attachment(state, '销量.csv', 'text/csv', Buffer.from(SALES_CSV, 'utf8')),
    attachment(state, '周会纪要.md', 'text/markdown', Buffer.from(NOTES_MD, 'utf8')),
  ];
  state.messages.push(...buildCardMessages(files));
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
    topics.push({ id: CARDS_TOPIC, session_id: 'session-boss', agent_id: 'boss', title: '卡片与文件', created_at: at(4, 0), updated_at: at(4, 11) });
  }
  const posters = POSTER_COLOURS.map((colour, index) => {
    const content = poster(colour, index + 1);
    return `file:${addFile(state, { name: `海报${index + 1}.svg`, mime: 'image/svg+xml', size: content.length, content }).id}`;
  });
  state.messages.push(...buildMessages(posters));
  seedCards(state);
}
