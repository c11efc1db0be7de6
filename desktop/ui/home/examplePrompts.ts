// The home composer's animated example prompts, as a pure function of the time since the screen opened.
export const EXAMPLE_PROMPTS = [
  '复刻这个视频，把人物换成男生',
  '给宠物智能饮水机写 6 组抖音卖点',
  '把这张产品图做成 5 秒动态视频',
  '分析这条抖音为什么火',
  '写一条门店上新的朋友圈文案',
  '整理本周订单，列出复购客户',
];
export const PLAYED = 3;
export const START_DELAY_MS = 5000;
export const CHAR_MS = 80;
export const HOLD_MS = 2500;
export const CARET = '▍';
export const TAB_HINT = '  · Tab 填入';
export const DEFAULT_PLACEHOLDER = '提问、创建或开始任务，使用@分配任务给其他智能体';

export interface ExampleFrame {
  placeholder: string;
  /** The example Tab fills in, while one is shown. */
  example?: string;
  /** When the placeholder changes next (elapsed ms); undefined once it stays. */
  nextAt?: number;
}

const chars = (text: string) => Array.from(text);

export function exampleFrame(elapsed: number, reducedMotion = false): ExampleFrame {
  if (reducedMotion) return { placeholder: EXAMPLE_PROMPTS[0] + TAB_HINT, example: EXAMPLE_PROMPTS[0] };
  if (elapsed < START_DELAY_MS) return { placeholder: DEFAULT_PLACEHOLDER, nextAt: START_DELAY_MS };
  let start = START_DELAY_MS;
  for (const example of EXAMPLE_PROMPTS.slice(0, PLAYED)) {
    const length = chars(example).length;
    const typedAt = start + length * CHAR_MS;
    if (elapsed < typedAt) {
      const typed = Math.floor((elapsed - start) / CHAR_MS) + 1;
      return { placeholder: chars(example).slice(0, typed).join('') + CARET, example, nextAt: typed < length ? start + typed * CHAR_MS : typedAt };
    }
    if (elapsed < typedAt + HOLD_MS) return { placeholder: example + TAB_HINT, example, nextAt: typedAt + HOLD_MS };
    start = typedAt + HOLD_MS;
  }
  return { placeholder: DEFAULT_PLACEHOLDER };
}
