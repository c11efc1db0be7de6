// Category and tag chips of the prompt library.
import { ALL, toggleTag } from './promptList';

interface Props {
  categories: readonly string[];
  tags: readonly string[];
  category: string;
  chosenTags: readonly string[];
  onCategory(category: string): void;
  onTags(tags: string[]): void;
}

const chip = (on: boolean) => `rounded-full border px-2.5 py-0.5 text-xs ${on ? 'border-primary bg-primary/15' : 'border-border hover:bg-accent'}`;

export function PromptFilters({ categories, tags, category, chosenTags, onCategory, onTags }: Props) {
  return (
    <div className="flex flex-col gap-2 text-sm">
      <div className="flex flex-wrap items-center gap-1.5">
        <span className="text-muted-foreground">分类</span>
        {[ALL, ...categories].map((name) => (
          <button key={name} type="button" aria-pressed={category === name} className={chip(category === name)} onClick={() => onCategory(name)}>
            {name}
          </button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-1.5">
        <span className="text-muted-foreground">标签</span>
        {[ALL, ...tags].map((name) => {
          const on = name === ALL ? chosenTags.length === 0 : chosenTags.includes(name);
          return (
            <button key={name} type="button" aria-pressed={on} className={chip(on)} onClick={() => onTags(toggleTag(chosenTags, name))}>
              {name}
            </button>
          );
        })}
      </div>
    </div>
  );
}
