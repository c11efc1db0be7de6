// The template centre: scene tabs, search, the BOSS combos and the single templates in columns.
import { Search } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { queries } from '../shell/api';
import type { AgentRecord } from '../shell/state';
import { ALL_SCENES, SCENES, TEMPLATES, coverRatio, type Template } from './catalogue';
import { filterTemplates, splitSections } from './filter';
import { columnCount, placeInColumns } from './masonry';
import { openTemplate } from './openTemplate';
import { TemplateCard } from './TemplateCard';

export const TITLE = '模板中心';
export const SUBTITLE = '挑一件现成的活，交给数字员工去做。';
export const SEARCH_PLACEHOLDER = '搜索模板';
export const COMBO_SECTION = '一条龙 · 交给 BOSS 安排';
export const SINGLE_SECTION = '单项 · 直接找对应员工';
export const NOTHING_FOUND = '没有找到相关模板，换个词试试。';

function agentList(value: unknown): AgentRecord[] {
  const list = Array.isArray(value) ? value : (value as { agents?: unknown } | undefined)?.agents;
  return Array.isArray(list) ? list.filter((a): a is AgentRecord => typeof a?.id === 'string') : [];
}

function useColumns(): number {
  const [columns, setColumns] = useState(() => columnCount(window.innerWidth));
  useEffect(() => {
    const onResize = () => setColumns(columnCount(window.innerWidth));
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return columns;
}

export default function TemplateCentre() {
  const agents = agentList(useQuery(queries.agents()).data);
  const [scene, setScene] = useState(ALL_SCENES);
  const [search, setSearch] = useState('');
  const [opening, setOpening] = useState(false);
  const openingNow = useRef(false);
  const columns = useColumns();
  const { combos, singles } = useMemo(() => splitSections(filterTemplates(TEMPLATES, scene, search)), [scene, search]);
  const placed = useMemo(() => placeInColumns(singles, columns, coverRatio), [singles, columns]);
  const agentOf = (template: Template) => agents.find((a) => a.id === template.agentId) ?? agents.find((a) => a.role === 'master');

  const open = async (template: Template) => {
    if (openingNow.current) return;
    openingNow.current = true;
    setOpening(true);
    try {
      await openTemplate(template, agents);
    } finally {
      openingNow.current = false;
      setOpening(false);
    }
  };

  const card = (template: Template, wide = false) => <TemplateCard key={template.id} template={template} agent={agentOf(template)} wide={wide} disabled={opening} onOpen={(t) => void open(t)} />;

  return (
    <div data-testid="template-centre" className="h-full overflow-y-auto bg-background p-6 text-foreground">
      <header className="mb-4">
        <h1 className="text-2xl font-semibold">{TITLE}</h1>
        <p className="text-sm text-muted-foreground">{SUBTITLE}</p>
      </header>
      <div className="mb-4 flex flex-wrap items-center gap-2">
        <div role="tablist" className="flex flex-wrap gap-1">
          {[ALL_SCENES, ...SCENES].map((name) => (
            <button
              key={name}
              type="button"
              role="tab"
              aria-selected={scene === name}
              onClick={() => setScene(name)}
              className={`rounded-full px-3 py-1 text-sm ${scene === name ? 'bg-primary text-primary-foreground' : 'bg-muted text-muted-foreground hover:text-foreground'}`}
            >
              {name}
            </button>
          ))}
        </div>
        <label className="ml-auto flex items-center gap-1 rounded-md border border-border px-2">
          <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
          <input value={search} onChange={(e) => setSearch(e.target.value)} placeholder={SEARCH_PLACEHOLDER} aria-label={SEARCH_PLACEHOLDER} className="bg-transparent py-1 text-sm outline-none" />
        </label>
      </div>
      {combos.length === 0 && singles.length === 0 && <p className="py-12 text-center text-muted-foreground">{NOTHING_FOUND}</p>}
      {combos.length > 0 && (
        <section className="mb-6">
          <h2 className="mb-2 text-base font-medium">{COMBO_SECTION}</h2>
          <div className="grid grid-cols-1 gap-3 md:grid-cols-2">{combos.map((t) => card(t, true))}</div>
        </section>
      )}
      {singles.length > 0 && (
        <section>
          <h2 className="mb-2 text-base font-medium">{SINGLE_SECTION}</h2>
          <div data-testid="template-columns" data-columns={placed.length} className="flex gap-3">
            {placed.map((column, index) => (
              <div key={index} data-testid="template-column" className="flex min-w-0 flex-1 flex-col gap-3">
                {column.map((t) => card(t))}
              </div>
            ))}
          </div>
        </section>
      )}
    </div>
  );
}
