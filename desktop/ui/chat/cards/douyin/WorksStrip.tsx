// A snapping strip of works; long videos open the embedded player, anything else the page.
import { Film, Heart, MessageCircle, Play } from 'lucide-react';
import { useState } from 'react';
import { authorText, countText, workDate } from './format';
import { PlayerOverlay } from './PlayerOverlay';
import { playableId, type DouyinWork } from './readers';
import { moreLabel, PAGE_STEP, useOpener } from './useOpener';

const KIND_LABELS = { video: '视频', image: '图集', live: '直播' } as const;

function Cover({ src }: { src: string }) {
  const [broken, setBroken] = useState(false);
  if (!src || broken)
    return (
      <div className="flex aspect-[3/4] w-full items-center justify-center bg-zinc-100 text-zinc-400 dark:bg-zinc-800">
        <Film size={28} aria-hidden />
      </div>
    );
  return <img src={src} alt="" loading="lazy" referrerPolicy="no-referrer" onError={() => setBroken(true)} className="aspect-[3/4] w-full object-cover" />;
}

function WorkCard({ work, opening, onOpen }: { work: DouyinWork; opening: boolean; onOpen: () => void }) {
  const counts = [
    [Heart, work.likes],
    [MessageCircle, work.comments],
    [Play, work.plays],
  ] as const;
  return (
    <button type="button" data-track="douyin_work" onClick={onOpen} className="relative w-40 shrink-0 snap-start overflow-hidden rounded-lg border border-zinc-200 bg-white text-left dark:border-zinc-700 dark:bg-zinc-900" data-testid="douyin-work">
      <Cover src={work.cover} />
      <span className="absolute left-1.5 top-1.5 rounded bg-black/60 px-1.5 text-xs text-white">{KIND_LABELS[work.kind]}</span>
      <div className="space-y-1 p-2 text-xs">
        <div className="line-clamp-2 break-all text-sm text-zinc-900 dark:text-zinc-100">{work.title || work.url}</div>
        <div className="flex justify-between gap-1 text-zinc-500 dark:text-zinc-400">
          <span className="truncate">{authorText(work.author)}</span>
          <span className="shrink-0">{workDate(work.time)}</span>
        </div>
        <div className="flex gap-2 text-zinc-500 dark:text-zinc-400">
          {counts.map(([Icon, value], index) =>
            value === null ? null : (
              <span key={index} className="flex items-center gap-0.5">
                <Icon size={12} aria-hidden />
                {countText(value)}
              </span>
            ),
          )}
        </div>
        {opening && <div className="text-sky-700 dark:text-sky-300">正在打开…</div>}
      </div>
    </button>
  );
}

export function WorksStrip({ works }: { works: DouyinWork[] }) {
  const [shown, setShown] = useState(PAGE_STEP);
  const [playing, setPlaying] = useState<DouyinWork | null>(null);
  const { openingUrl, open } = useOpener();
  const choose = (work: DouyinWork) => {
    if (playableId(work)) setPlaying(work);
    else void open(work.url, work.box);
  };
  const rest = works.length - shown;
  return (
    <div className="my-2" data-card="douyin-works">
      <div className="flex snap-x snap-mandatory gap-2 overflow-x-auto pb-1">
        {works.slice(0, shown).map((work, index) => (
          <WorkCard key={`${work.id}-${index}`} work={work} opening={openingUrl === work.url} onOpen={() => choose(work)} />
        ))}
      </div>
      {rest > 0 && (
        <button type="button" className="mt-1 text-sm text-sky-700 hover:underline dark:text-sky-300" onClick={() => setShown((count) => count + PAGE_STEP)}>
          {moreLabel(rest)}
        </button>
      )}
      {playing && (
        <PlayerOverlay
          id={playableId(playing)!}
          title={playing.title}
          onClose={() => setPlaying(null)}
          onOpenPage={() => {
            setPlaying(null);
            void open(playing.url, playing.box);
          }}
        />
      )}
    </div>
  );
}
