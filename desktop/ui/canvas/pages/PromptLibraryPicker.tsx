// "提示词库": pick a prompt for a node or a workbench; the search applies 300 ms after typing stops.
import { useEffect, useMemo, useRef, useState } from 'react';
import { ALL, PICKER_DEBOUNCE_MS, nearEnd } from './promptList';
import { PromptCard } from './PromptCard';
import { PromptFilters } from './PromptFilters';
import { PageDialog, smallButtonClass } from './PageDialog';
import { usePromptList } from './usePromptList';
import { VirtualGrid } from './VirtualGrid';

interface Props {
  onUse(prompt: string): void;
  onClose(): void;
}

export function PromptLibraryPicker({ onUse, onClose }: Props) {
  const scroller = useRef<HTMLDivElement>(null);
  const [typed, setTyped] = useState('');
  const [keyword, setKeyword] = useState('');
  const [category, setCategory] = useState(ALL);
  const [tags, setTags] = useState<string[]>([]);
  useEffect(() => {
    const timer = setTimeout(() => setKeyword(typed), PICKER_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [typed]);
  const filter = useMemo(() => ({ keyword, tags, category }), [keyword, tags, category]);
  const { state, loading, failed, loadMore } = usePromptList(filter);

  return (
    <PageDialog title="提示词库" width={900} testId="prompt-library-picker" onClose={onClose}>
      <input className="w-full rounded-md border border-input bg-background px-3 py-1.5 text-sm" placeholder="按标题查询" value={typed} onChange={(event) => setTyped(event.target.value)} />
      <PromptFilters categories={state.categories} tags={state.tags} category={category} chosenTags={tags} onCategory={setCategory} onTags={setTags} />
      <div ref={scroller} className="h-[50vh] overflow-y-auto" onScroll={(event) => nearEnd(event.currentTarget) && loadMore()}>
        {failed ? (
          <p className="py-12 text-center text-sm text-destructive">获取提示词失败</p>
        ) : state.items.length === 0 ? (
          !loading && <p className="py-12 text-center text-sm text-muted-foreground">没有找到匹配的提示词</p>
        ) : (
          <VirtualGrid
            items={state.items}
            scroller={scroller}
            minCardWidth={220}
            estimateRowHeight={240}
            itemKey={(entry) => entry.id}
            renderItem={(entry) => (
              <PromptCard entry={entry}>
                <button
                  type="button"
                  className={smallButtonClass}
                  onClick={() => {
                    onUse(entry.prompt);
                    onClose();
                  }}
                >
                  使用此提示词
                </button>
              </PromptCard>
            )}
          />
        )}
      </div>
    </PageDialog>
  );
}
