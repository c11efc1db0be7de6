// The chat demo content: stored conversations of the shell's demo topics (a reply with reasoning
// and a search step, a closed question and its answer), so the chat screen opens with history.
const at = (day, hour, minute) => `2026-12-${String(day).padStart(2, '0')}T${String(hour).padStart(2, '0')}:${String(minute).padStart(2, '0')}:00.000Z`;
const text = (value) => [{ type: 'text', text: value }];

function message(topic, id, role, content, created, extra = {}) {
  return { id, topic_id: topic, thread_id: '', role, content: text(content), created_at: created, ...extra };
}

const weekly = [
  message('topic-weekly', 'demo-weekly-1', 'user', '帮我整理本周的工作安排，并查一下周五的天气。', at(17, 1, 0)),
  message('topic-weekly', 'demo-weekly-2', 'assistant', '本周安排如下：\n1. 周一：确认发布会场地\n2. 周三：评审宣传文案\n3. 周五：户外拍摄（天气晴，适合外拍）', at(17, 1, 1), {
    model: 'demo-model',
    tools: [
      {
        id: 'demo-search-1',
        name: 'web_search',
        type: 'web_search',
        args: { query: '周五 天气', description: '查询天气' },
        status: 'success',
        render: 'search',
        result: { results: [{ url: 'https://example.com/weather', title: '天气预报', snippet: '周五 晴 8~16℃' }] },
        textAnchor: '',
        reasoningAt: 9,
      },
    ],
    meta: { reasoning: '先列出本周事项，再查询天气。', usage: { prompt_tokens: 120, completion_tokens: 80, total_tokens: 200 }, duration_ms: 5400 },
  }),
];

const slogan = [
  message('topic-slogan', 'demo-slogan-1', 'user', '给年终促销写几条标语。', at(17, 2, 0)),
  message('topic-slogan', 'demo-slogan-2', 'assistant', '选哪种风格？', at(17, 2, 1), {
    meta: {
      interrupt: { id: 'demo-style', kind: 'ask_user', questions: [{ question: '选哪种风格？', options: [{ label: '温情', value: 'warm' }, { label: '活泼', value: 'lively' }] }] },
      interrupt_state: 'expired',
    },
  }),
  message('topic-slogan', 'demo-slogan-3', 'user', '活泼', at(17, 2, 2)),
  message('topic-slogan', 'demo-slogan-4', 'assistant', '1. 年终狂欢，好礼不停！\n2. 一年一次，错过再等一年！\n3. 辞旧迎新，全场特惠！', at(17, 2, 3), { model: 'demo-model' }),
];

export function seed(state) {
  state.messages.push(...weekly, ...slogan);
}
