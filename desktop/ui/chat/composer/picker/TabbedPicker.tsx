// The studio composer's picker: files from this computer ("本地") and from the device's library
// ("资源库") chosen together under the turn's rules, then handed to the draft at once.
import { useQuery } from '@tanstack/react-query';
import { FileText, Film, Image as ImageIcon, Upload } from 'lucide-react';
import { useEffect, useMemo, useRef, useState } from 'react';
import { queries } from '../../../shell/api';
import { notices } from '../../../shell/state';
import { FilePreviewDialog } from '../../../shared/preview/FilePreviewDialog';
import type { PreviewFile } from '../../../shared/preview/address';
import { sizeText } from '../../../shared/preview/kinds';
import { addLabel, footerText, PICKER_TEXT, type ResourceFile } from '../../../shared/resourcePicker/pickerRules';
import { useDrops } from '../drop/useDrops';
import { countKinds, type FileKind, type KindCounts } from '../rules/limits';
import { blockReason, choiceKind, localKey, pageCount, pageItems, pageWindow, sortLocal, TABBED_TEXT, TYPE_FILTERS, tabbedResources, type TypeFilter } from './tabbedRules';

const CLICK_DELAY_MS = 180;

export interface TabbedPickerProps {
  /** Kinds of what the draft holds already. */
  draft: KindCounts;
  /** Library files already in the draft: shown as added, not pickable. */
  addedIds: string[];
  onConfirm(resources: ResourceFile[], locals: File[]): void;
  onClose(): void;
}

/** One card either tab lists. */
interface Item {
  key: string;
  name: string;
  mime: string;
  size?: number;
  kind: FileKind;
  preview: PreviewFile;
}

const resourceItem = (file: ResourceFile): Item => ({
  key: `r:${file.id}`, name: file.name, mime: file.mime, size: file.size, kind: choiceKind(file),
  preview: { fileId: file.id, name: file.name, mime: file.mime, size: file.size },
});
const localItem = (file: File): Item => ({
  key: `l:${localKey(file)}`, name: file.name, mime: file.type, size: file.size, kind: choiceKind({ name: file.name, mime: file.type }),
  preview: { file, name: file.name, mime: file.type, size: file.size },
});

const KIND_ICON = { image: ImageIcon, video: Film, document: FileText } as const;

function Card({ item, picked, note, blocked, onClick, onDoubleClick }: { item: Item; picked: boolean; note: string; blocked: boolean; onClick(): void; onDoubleClick(): void }) {
  const Icon = KIND_ICON[item.kind];
  return (
    <li>
      <button
        type="button"
        data-testid="picker-card"
        data-key={item.key}
        aria-pressed={picked}
        aria-disabled={blocked}
        onClick={onClick}
        onDoubleClick={onDoubleClick}
        className={`flex w-full flex-col items-start gap-1 rounded-lg border p-2 text-left text-xs ${blocked ? 'opacity-50' : ''} ${picked ? 'border-primary bg-primary/10' : 'border-border hover:bg-muted'}`}
      >
        <Icon className="h-5 w-5 text-muted-foreground" />
        <span className="w-full truncate text-sm">{item.name}</span>
        <span className="w-full truncate text-muted-foreground">{note}</span>
      </button>
    </li>
  );
}

export function TabbedPicker({ draft, addedIds, onConfirm, onClose }: TabbedPickerProps) {
  const query = useQuery(queries.files());
  const [tab, setTab] = useState<'local' | 'library'>('local');
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<TypeFilter>('all');
  const [page, setPage] = useState(0);
  const [locals, setLocals] = useState<File[]>([]);
  const [chosen, setChosen] = useState<string[]>([]);
  const [preview, setPreview] = useState<PreviewFile | null>(null);
  const clickTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const localInput = useRef<HTMLInputElement>(null);
  const zone = useRef<HTMLDivElement>(null);

  const allResources = useMemo(() => tabbedResources(query.data, '', 'all'), [query.data]);
  const listed = useMemo(() => tabbedResources(query.data, search, filter), [query.data, search, filter]);
  const pages = pageCount(listed.length);
  const shownPage = Math.min(page, pages - 1);
  const items = new Map([...allResources.map(resourceItem), ...locals.map(localItem)].map((item) => [item.key, item]));
  const chosenItems = chosen.flatMap((key) => items.get(key) ?? []);
  const added = (item: Item) => addedIds.some((id) => item.key === `r:${id}`);
  const reasonFor = (item: Item, choice: Item[]) => {
    if (choice.some((c) => c.key === item.key)) return null;
    return added(item) ? PICKER_TEXT.added : blockReason(item.kind, draft, countKinds(choice.map((c) => c.kind)));
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      // an Escape that the preview above already took is not the picker's
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      if (preview) setPreview(null);
      else onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [preview, onClose]);
  useEffect(() => () => clearTimeout(clickTimer.current), []);

  const toggle = (item: Item) => {
    const reason = reasonFor(item, chosenItems);
    if (reason === PICKER_TEXT.added) return;
    if (reason) return void notices.info(TABBED_TEXT.blocked, reason);
    setChosen((list) => (list.includes(item.key) ? list.filter((key) => key !== item.key) : [...list, item.key]));
  };
  // a double click previews instead of toggling
  const onCardClick = (item: Item) => {
    clearTimeout(clickTimer.current);
    clickTimer.current = setTimeout(() => toggle(item), CLICK_DELAY_MS);
  };
  const onCardDoubleClick = (item: Item) => {
    clearTimeout(clickTimer.current);
    setPreview(item.preview);
  };

  const addLocal = (files: File[]) => {
    const { taken, refusal } = sortLocal(files);
    if (refusal) notices.info(refusal);
    const known = new Set(locals.map(localKey));
    const fresh = taken.filter((file) => !known.has(localKey(file)) && !!known.add(localKey(file)));
    setLocals([...locals, ...fresh]);
    // each new file is chosen when the rules let it in beside what is chosen so far
    const choice = [...chosenItems];
    for (const item of fresh.map(localItem)) if (!reasonFor(item, choice)) choice.push(item);
    setChosen(choice.map((item) => item.key));
  };
  const drops = useDrops(zone, tab !== 'local', addLocal);

  const card = (item: Item) => {
    const picked = chosen.includes(item.key);
    const reason = reasonFor(item, chosenItems);
    return <Card key={item.key} item={item} picked={picked} blocked={!!reason} note={reason ?? (sizeText(item.size) || '本地文件')} onClick={() => onCardClick(item)} onDoubleClick={() => onCardDoubleClick(item)} />;
  };
  const tabButton = (id: 'local' | 'library', label: string) => (
    <button type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)} className={`rounded-md px-3 py-1 text-sm ${tab === id ? 'bg-primary text-primary-foreground' : 'text-muted-foreground hover:bg-muted'}`}>
      {label}
    </button>
  );
  const empty = query.isLoading ? PICKER_TEXT.loading : filter === 'all' ? PICKER_TEXT.empty : TABBED_TEXT.emptyFiltered;
  const pager = 'rounded-md border border-border px-2 py-0.5 text-xs hover:bg-muted disabled:opacity-50';

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" role="dialog" aria-label={TABBED_TEXT.title}>
      <div data-testid="tabbed-picker" className="relative flex max-h-[85vh] w-[680px] max-w-[95vw] flex-col gap-3 rounded-xl border border-border bg-popover p-4 text-popover-foreground shadow-xl">
        <div>
          <h3 className="text-base font-semibold">{TABBED_TEXT.title}</h3>
          <p className="text-xs text-muted-foreground">{TABBED_TEXT.subtitle}</p>
        </div>
        <div role="tablist" className="flex gap-1">
          {tabButton('local', TABBED_TEXT.local)}
          {tabButton('library', TABBED_TEXT.library)}
        </div>
        {tab === 'local' ? (
          <>
            <div
              ref={zone}
              data-testid="picker-local-zone"
              role="button"
              tabIndex={0}
              onClick={() => localInput.current?.click()}
              onKeyDown={(event) => (event.key === 'Enter' || event.key === ' ') && localInput.current?.click()}
              {...drops.browserHandlers}
              className={`flex cursor-pointer flex-col items-center gap-1 rounded-lg border-2 border-dashed p-4 text-center ${drops.hover ? 'border-primary bg-primary/5' : 'border-border hover:bg-muted'}`}
            >
              <Upload className="h-5 w-5 text-muted-foreground" />
              <span className="text-sm">{TABBED_TEXT.zone}</span>
              <span className="text-xs text-muted-foreground">{TABBED_TEXT.zoneHint}</span>
            </div>
            <input ref={localInput} type="file" multiple hidden data-testid="picker-local-input" onChange={(event) => {
              addLocal(Array.from(event.target.files ?? []));
              event.target.value = '';
            }} />
            {locals.length > 0 && <ul className="grid min-h-0 grid-cols-2 gap-2 overflow-y-auto sm:grid-cols-4">{locals.map(localItem).map(card)}</ul>}
          </>
        ) : (
          <>
            <div className="flex gap-2">
              <input value={search} onChange={(event) => { setSearch(event.target.value); setPage(0); }} placeholder={TABBED_TEXT.search} className="min-w-0 flex-1 rounded-md border border-input bg-background px-2 py-1 text-sm outline-none" />
              <select aria-label={TABBED_TEXT.filter} title={TABBED_TEXT.filter} value={filter} onChange={(event) => { setFilter(event.target.value as TypeFilter); setPage(0); }} className="rounded-md border border-input bg-background px-2 py-1 text-sm">
                {TYPE_FILTERS.map(([value, label]) => <option key={value} value={value}>{label}</option>)}
              </select>
            </div>
            {listed.length === 0 ? (
              <p className="py-8 text-center text-sm text-muted-foreground">{empty}</p>
            ) : (
              <ul className="grid min-h-0 grid-cols-2 gap-2 overflow-y-auto sm:grid-cols-4">{pageItems(listed, shownPage).map(resourceItem).map(card)}</ul>
            )}
            {pages > 1 && (
              <div data-testid="picker-pages" className="flex items-center justify-center gap-1">
                <button type="button" className={pager} disabled={shownPage === 0} onClick={() => setPage(shownPage - 1)}>{TABBED_TEXT.previous}</button>
                {pageWindow(shownPage, pages).map((n) => (
                  <button key={n} type="button" aria-current={n === shownPage ? 'page' : undefined} className={`${pager} ${n === shownPage ? 'bg-primary text-primary-foreground' : ''}`} onClick={() => setPage(n)}>{n + 1}</button>
                ))}
                <button type="button" className={pager} disabled={shownPage === pages - 1} onClick={() => setPage(shownPage + 1)}>{TABBED_TEXT.next}</button>
              </div>
            )}
          </>
        )}
        <div className="flex items-center justify-between gap-2">
          <span data-testid="picker-footer" className="text-xs text-muted-foreground">{footerText(chosenItems)}</span>
          <div className="flex gap-2">
            <button type="button" onClick={onClose} className="rounded-md border border-border px-3 py-1 text-sm hover:bg-muted">{PICKER_TEXT.cancel}</button>
            <button
              type="button"
              disabled={chosenItems.length === 0}
              onClick={() => onConfirm(
                allResources.filter((file) => chosen.includes(`r:${file.id}`)),
                locals.filter((file) => chosen.includes(`l:${localKey(file)}`)),
              )}
              className="rounded-md bg-primary px-3 py-1 text-sm text-primary-foreground disabled:opacity-50"
            >
              {addLabel(chosenItems.length)}
            </button>
          </div>
        </div>
      </div>
      <FilePreviewDialog file={preview} open={preview !== null} onClose={() => setPreview(null)} />
    </div>
  );
}
