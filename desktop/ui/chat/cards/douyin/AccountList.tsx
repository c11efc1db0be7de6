// Accounts from a search or a list; with a send callback, a batch bar composes one instruction.
import { Link2, UserRound } from 'lucide-react';
import { useState } from 'react';
import { batchInstruction, FIXED_TEXT_LIMIT, startBlocker, UNNAMED_ACCOUNT, type BatchChoice } from './instruction';
import type { DouyinAccount } from './readers';
import { moreLabel, PAGE_STEP, useOpener } from './useOpener';

const toggle = 'rounded-full border px-2.5 py-0.5 text-xs aria-pressed:border-sky-600 aria-pressed:bg-sky-600 aria-pressed:text-white border-zinc-300 dark:border-zinc-600';

function Avatar({ src }: { src: string }) {
  const [broken, setBroken] = useState(false);
  if (!src || broken) return <UserRound size={36} aria-hidden className="shrink-0 rounded-full bg-zinc-100 p-1.5 text-zinc-400 dark:bg-zinc-800" />;
  return <img src={src} alt="" loading="lazy" referrerPolicy="no-referrer" onError={() => setBroken(true)} className="h-9 w-9 shrink-0 rounded-full object-cover" />;
}

function RowBody({ account, opening }: { account: DouyinAccount; opening: boolean }) {
  const firstLine = account.bio.split('\n')[0];
  return (
    <>
      <Avatar src={account.avatar} />
      <div className="min-w-0 flex-1 text-left">
        <div className="truncate text-sm font-medium">{account.name || UNNAMED_ACCOUNT}</div>
        {firstLine && <div className="truncate text-xs text-zinc-500 dark:text-zinc-400">{firstLine}</div>}
        {opening && <div className="text-xs text-sky-700 dark:text-sky-300">正在打开主页…</div>}
      </div>
      {account.relation && (
        <span className={`shrink-0 rounded px-1.5 text-xs ${account.relation === '相互关注' ? 'bg-rose-100 text-rose-700 dark:bg-rose-900/60 dark:text-rose-200' : 'bg-zinc-100 text-zinc-600 dark:bg-zinc-800 dark:text-zinc-300'}`}>
          {account.relation}
        </span>
      )}
    </>
  );
}

const NO_CHOICE: BatchChoice = { like: false, comment: false, mention: false, perAccount: 1, fixedText: null };

function BatchBar({ chosen, onClear, onRun }: { chosen: DouyinAccount[]; onClear: () => void; onRun: (choice: BatchChoice) => void }) {
  const [choice, setChoice] = useState(NO_CHOICE);
  if (chosen.length === 0) return <p className="text-xs text-zinc-500 dark:text-zinc-400">勾选账号后,选点赞、评论或 @(可多选)一起做,执行前会先请你确认</p>;
  const blocker = startBlocker(choice);
  const flip = (key: 'like' | 'comment' | 'mention') => setChoice((current) => ({ ...current, [key]: !current[key] }));
  const needsText = choice.comment || choice.mention;
  return (
    <div className="space-y-2 text-sm">
      <div className="flex flex-wrap items-center gap-2">
        <span>{`已选 ${chosen.length} 个`}</span>
        <button type="button" data-track="douyin_user_clear" onClick={onClear} className="text-xs text-sky-700 hover:underline dark:text-sky-300">清空</button>
        {(['like', 'comment', 'mention'] as const).map((key) => (
          <button key={key} type="button" data-track="douyin_user_action" aria-pressed={choice[key]} onClick={() => flip(key)} className={toggle}>
            {{ like: '点赞', comment: '评论', mention: '@ 对方' }[key]}
          </button>
        ))}
      </div>
      <div className="flex flex-wrap items-center gap-2 text-xs">
        <span>每人最新</span>
        {[1, 2, 3].map((count) => (
          <button key={count} type="button" aria-pressed={choice.perAccount === count} onClick={() => setChoice((current) => ({ ...current, perAccount: count }))} className={toggle}>
            {`${count} 条`}
          </button>
        ))}
      </div>
      {needsText && (
        <div className="flex flex-wrap items-center gap-2 text-xs">
          <span>评论 / @ 内容</span>
          <button type="button" aria-pressed={choice.fixedText === null} onClick={() => setChoice((current) => ({ ...current, fixedText: null }))} className={toggle}>AI 按作品写</button>
          <button type="button" aria-pressed={choice.fixedText !== null} onClick={() => setChoice((current) => ({ ...current, fixedText: current.fixedText ?? '' }))} className={toggle}>固定内容</button>
          {choice.fixedText !== null && (
            <input
              value={choice.fixedText}
              maxLength={FIXED_TEXT_LIMIT}
              placeholder="每条都发这一句(最多 100 字)"
              onChange={(event) => setChoice((current) => ({ ...current, fixedText: event.target.value.slice(0, FIXED_TEXT_LIMIT) }))}
              className="min-w-48 flex-1 rounded border border-zinc-300 bg-transparent px-2 py-1 dark:border-zinc-600"
            />
          )}
        </div>
      )}
      <button
        type="button"
        data-track="douyin_user_run"
        disabled={blocker !== ''}
        title={blocker || undefined}
        onClick={() => {
          onRun(choice);
          setChoice(NO_CHOICE);
        }}
        className="rounded-md bg-sky-600 px-3 py-1 text-white disabled:opacity-50"
      >
        开始
      </button>
    </div>
  );
}

export function AccountList({ accounts, send }: { accounts: DouyinAccount[]; send?: (text: string) => void }) {
  const [shown, setShown] = useState(PAGE_STEP);
  const [picked, setPicked] = useState<ReadonlySet<number>>(new Set());
  const { openingUrl, open } = useOpener();
  const rest = accounts.length - shown;
  const flip = (index: number) =>
    setPicked((current) => {
      const next = new Set(current);
      if (!next.delete(index)) next.add(index);
      return next;
    });
  return (
    <div className="my-2 max-w-[36rem] space-y-2 rounded-lg border border-zinc-200 bg-white p-2 text-zinc-900 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100" data-card="douyin-users">
      <ul className="space-y-1">
        {accounts.slice(0, shown).map((account, index) => (
          <li key={`${account.id}-${index}`} className="flex items-center gap-2 rounded p-1 hover:bg-zinc-50 dark:hover:bg-zinc-800">
            {send ? (
              <>
                <label className="flex min-w-0 flex-1 cursor-pointer items-center gap-2">
                  <input type="checkbox" data-track="douyin_user_pick" checked={picked.has(index)} onChange={() => flip(index)} />
                  <RowBody account={account} opening={openingUrl === account.url} />
                </label>
                <button type="button" title="打开主页" aria-label={`打开 ${account.name || UNNAMED_ACCOUNT} 的主页`} onClick={() => void open(account.url, account.box)} className="shrink-0 p-1 text-zinc-500 hover:text-sky-700">
                  <Link2 size={16} aria-hidden />
                </button>
              </>
            ) : (
              <button type="button" onClick={() => void open(account.url, account.box)} className="flex min-w-0 flex-1 items-center gap-2">
                <RowBody account={account} opening={openingUrl === account.url} />
              </button>
            )}
          </li>
        ))}
      </ul>
      {rest > 0 && (
        <button type="button" className="text-sm text-sky-700 hover:underline dark:text-sky-300" onClick={() => setShown((count) => count + PAGE_STEP)}>
          {moreLabel(rest)}
        </button>
      )}
      {send && (
        <BatchBar
          chosen={[...picked].map((index) => accounts[index]!)}
          onClear={() => setPicked(new Set())}
          onRun={(choice) => {
            send(batchInstruction([...picked].sort((a, b) => a - b).map((index) => accounts[index]!), choice));
            setPicked(new Set());
          }}
        />
      )}
    </div>
  );
}
