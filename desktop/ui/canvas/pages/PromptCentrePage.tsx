// "/prompts": the prompt centre with filters, an endless grid and a detail dialog.
import { useMemo, useRef, useState } from 'react';
import { ALL, footerText, nearEnd } from './promptList';
import { addPromptToAssets, copyPrompt } from './promptActions';
import { PromptCard } from './PromptCard';
import { PromptDetailDialog } from './PromptDetailDialog';
import { PromptFilters } from './PromptFilters';
import type { PromptEntry } from './promptSource';
import { smallButtonClass } from './PageDialog';
import { usePromptList } from './usePromptList';
import { VirtualGrid } from './VirtualGrid';

export default function PromptCentrePage() {
  const scroller = useRef<HTMLDivElement>(null);
  const [keyword, setKeyword] = useState('');
  const [category, setCategory] = useState(ALL);
  const [tags, setTags] = useState<string[]>([]);
  const [shown, setShown] = useState<PromptEntry | null>(null);
  const filter = useMemo(() => ({ keyword, tags, category }), [keyword, tags, category]);
  const { state, loading, failed, loadMore } = usePromptList(filter);
  const footer = footerText(state, loading);

  return (
    <div ref={scroller} data-testid="prompt-centre" className="h-full overflow-y-auto" onScroll={(event) => nearEnd(event.currentTarget) && loadMore()}>
      <div className="mx-auto flex max-w-6xl flex-col gap-4 px-6 py-8">
        <header>
          <h1 className="text-2xl font-bold">提示词中心</h1>
          <p className="text-sm text-muted-foreground">{`当前共 ${state.total} 条提示词`}</p>
        </header>
        <input
          className="w-full max-w-md rounded-md border border-input bg-background px-3 py-1.5 text-sm"
          placeholder="搜索标题、内容或标签"
          value={keyword}
          onChange={(event) => setKeyword(event.target.value)}
        />
        <PromptFilters categories={state.categories} tags={state.tags} category={category} chosenTags={tags} onCategory={setCategory} onTags={setTags} />
        {failed && <p className="text-sm text-destructive">获取提示词失败</p>}
        {state.items.length === 0 ? (
          !loading && !failed && <p className="py-12 text-center text-sm text-muted-foreground">没有找到匹配的提示词</p>
        ) : (
          <VirtualGrid
            items={state.items}
            scroller={scroller}
            minCardWidth={240}
            estimateRowHeight={260}
            itemKey={(entry) => entry.id}
            renderItem={(entry) => (
              <PromptCard entry={entry} onOpen={() => setShown(entry)}>
                <button type="button" className={smallButtonClass} onClick={() => void addPromptToAssets(entry)}>
                  加入资产
                </button>
                <button type="button" className={smallButtonClass} onClick={() => void copyPrompt(entry)}>
                  复制
                </button>
              </PromptCard>
            )}
          />
        )}
        {footer && <p className="py-4 text-center text-xs text-muted-foreground">{footer}</p>}
      </div>
      {shown && <PromptDetailDialog entry={shown} onClose={() => setShown(null)} />}
    </div>
  );
}
