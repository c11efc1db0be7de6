// The three home tabs; a tab's preview shows while it is hovered or focused.
import { useState } from 'react';
import { useUiStore, type Tab } from '../shell/state';

interface Card {
  title?: string;
  text: string;
  tag?: string;
  button?: string;
  opens: Tab;
}

interface HomeTab {
  name: string;
  cards: Card[];
}

export const studioTabs = (brand: string): HomeTab[] => [
  {
    name: '任务推荐',
    cards: [
      { text: '每日设计灵感：每天早上从 Dribbble、Behance、Awwwards、Pinterest 挑选与你风格匹配的作品。', opens: 'tasks' },
      { text: '下一步建议：根据你的对话与任务，自动梳理潜在的变现机会与下一步建议。', opens: 'tasks' },
    ],
  },
  { name: '消息频道', cards: [{ text: `在你喜爱的聊天应用中，与 ${brand} 畅聊`, opens: 'chat' }] },
  {
    name: '任务简报',
    cards: [
      { title: '添加 Claude Code 助手', text: `检测到本机已安装 Claude Code CLI，添加 Claude Code 助手即可在 ${brand} 中直接对话。`, tag: '开发工具', button: '添加', opens: 'chat' },
      { title: '变现机会播报', text: '根据你的对话与任务，自动梳理潜在的变现机会与下一步建议。', tag: '任务简报', button: '查看', opens: 'tasks' },
    ],
  },
];

export const classicTabs = (brand: string): HomeTab[] => [
  { name: '任务推荐', cards: [{ title: '任务推荐', text: '根据你的对话与任务，自动梳理下一步建议。', button: '查看', opens: 'tasks' }] },
  { name: '消息频道', cards: [{ title: '消息频道', text: `在你喜爱的聊天应用中，与 ${brand} 畅聊。`, button: '进入聊天', opens: 'chat' }] },
  { name: '任务简报', cards: [{ title: '任务简报', text: '查看近期任务进展和待处理事项。', button: '查看', opens: 'tasks' }] },
];

function CardView({ card }: { card: Card }) {
  const open = () => useUiStore.getState().setTab(card.opens);
  return (
    <div className="flex w-64 flex-col gap-2 rounded-xl border border-border bg-card p-3 text-sm text-card-foreground shadow-sm">
      {card.tag && <span className="self-start rounded bg-muted px-1.5 text-xs text-muted-foreground">{card.tag}</span>}
      {card.title && <span className="font-medium">{card.title}</span>}
      {card.button ? (
        <>
          <span className="text-muted-foreground">{card.text}</span>
          <button type="button" onClick={open} className="self-end rounded-md bg-primary px-3 py-1 text-xs text-primary-foreground">
            {card.button}
          </button>
        </>
      ) : (
        <button type="button" onClick={open} className="text-left text-muted-foreground hover:text-foreground">
          {card.text}
        </button>
      )}
    </div>
  );
}

export function HomeTabs({ tabs }: { tabs: HomeTab[] }) {
  const [open, setOpen] = useState<string>();
  const shown = tabs.find((t) => t.name === open);
  return (
    <div className="relative flex flex-col items-center" onPointerLeave={() => setOpen(undefined)}>
      <div role="tablist" className="flex gap-2">
        {tabs.map((tab) => (
          <button
            key={tab.name}
            type="button"
            role="tab"
            aria-selected={open === tab.name}
            onPointerEnter={() => setOpen(tab.name)}
            onFocus={() => setOpen(tab.name)}
            className="rounded-full border border-border bg-background px-3 py-1 text-sm text-muted-foreground hover:text-foreground"
          >
            {tab.name}
          </button>
        ))}
      </div>
      {shown && (
        <div role="tabpanel" data-testid="home-tab-preview" className="mt-2 flex gap-2">
          {shown.cards.map((card) => (
            <CardView key={card.text} card={card} />
          ))}
        </div>
      )}
    </div>
  );
}
