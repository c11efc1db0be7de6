// The markdown bench page's code: the reply renderer and a plain drawing of the same text.
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import ChatMarkdown from '../../../shared/markdown/ChatMarkdown';

const SECTION = (n: number) => `## 第 ${n} 节：数据与实现

这一节给出第 ${n} 组数据的**分析**和实现，公式 $\\sum_{i=1}^{n} x_i^2$ 与 $e^{i\\pi}+1=0$ 用于校验，[参考资料](https://example.com/${n})。

| 指标 | 数值 | 变化 |
|---|---|---|
| 曝光 | ${n * 1000} | +${n % 17}% |
| 点击 | ${n * 37} | -${n % 5}% |
| 转化 | ${n * 3} | +${n % 9}% |

\`\`\`python
def score(items):
    return sum(item.value * ${n} for item in items if item.ok)
\`\`\`

\`\`\`typescript
export function rank(list: number[]): number[] {
  return [...list].sort((a, b) => b - a).slice(0, ${n % 10 + 1});
}
\`\`\`

\`\`\`sql
SELECT channel, SUM(cost) FROM spend WHERE day > ${n} GROUP BY channel;
\`\`\`

$$
\\frac{\\partial L}{\\partial w_${n % 9}} = \\sum_j (y_j - \\hat{y}_j) x_j
$$

- 第一步：整理原始数据
- 第二步：计算指标并比较
- 第三步：输出结论

`;

/** A reply of about `bytes` UTF-8 bytes. */
export function makeReply(bytes: number): string {
  let text = '';
  for (let n = 1; new TextEncoder().encode(text).length < bytes; n++) text += SECTION(n);
  return text;
}

const nextFrame = () => new Promise<number>((resolve) => requestAnimationFrame(() => resolve(performance.now())));

/**
 * Draws the text into a fresh root: the time of the render call, until the next frame, and until
 * the frame that shows the reply's last heading (long replies are drawn in parts).
 */
export async function draw(host: HTMLElement, text: string, kind: 'markdown' | 'plain'): Promise<{ render: number; frame: number; whole: number }> {
  host.replaceChildren();
  const container = document.createElement('div');
  host.append(container);
  const root = createRoot(container);
  const lastHeading = text.match(/第 \d+ 节/g)?.at(-1) ?? '';
  const started = performance.now();
  flushSync(() => root.render(kind === 'markdown' ? <ChatMarkdown text={text} /> : <pre style={{ whiteSpace: 'pre-wrap' }}>{text}</pre>));
  const render = performance.now() - started;
  const frame = (await nextFrame()) - started;
  let whole = frame;
  while (!container.textContent?.includes(lastHeading)) whole = (await nextFrame()) - started;
  root.unmount();
  return { render, frame, whole };
}
