// The detail of a market item: what it is, its versions and what can be done with it on this device.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Dialog } from 'radix-ui';
import { Heart, X } from 'lucide-react';
import { useUiStore } from '../../shell/state';
import { ExternalLink, isWebAddress } from '../../shared/markdown';
import { beijingDate } from '../../shared/time/beijing';
import { plainButton, primaryButton } from '../ui/buttons';
import { toggleLike } from './actions';
import { detailActions, isInstalled, type DeviceLists } from './installed';
import { ItemIcon } from './ItemIcon';
import { kindLabel, skillSource, tagList, type MarketItem } from './items';
import { marketQueries } from './marketQueries';
import { SkillDetailBody, SkillHeaderFacts } from './SkillDetailBody';
import { useItemActions } from './useItemActions';

function VersionHistory({ item }: { item: MarketItem }) {
  const versions = useQuery(marketQueries.versions(item.kind, item.identifier, item.capabilities?.versions !== false));
  if (item.capabilities?.versions === false) return null;
  return (
    <section>
      <h4 className="mb-1 text-sm font-semibold"> 版本历史</h4>
      <ul className="flex flex-col gap-1 text-sm">
        {(versions.data ?? []).map((entry, index) => (
          <li key={index} className="flex gap-3">
            <span>{`v${entry.version ?? ''}`}</span>
            <span className="text-muted-foreground">{entry.status === 2 ? '已发布' : entry.status === 3 ? '已驳回' : ''}</span>
            <span className="text-muted-foreground">{entry.created_time ? beijingDate(entry.created_time * 1000) : ''}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function GenericBody({ item }: { item: MarketItem }) {
  const tags = tagList(item.tags);
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto py-3">
      <section>
        <h4 className="mb-1 text-sm font-semibold">内容简介</h4>
        <p className="whitespace-pre-wrap text-sm text-muted-foreground">{item.description || '—'}</p>
      </section>
      {tags.length > 0 && (
        <section>
          <h4 className="mb-1 text-sm font-semibold">标签</h4>
          <div className="flex flex-wrap gap-1">
            {tags.map((tag) => (
              <span key={tag} className="rounded bg-muted px-2 text-xs">
                {tag}
              </span>
            ))}
          </div>
        </section>
      )}
      {isWebAddress(item.homepage) && <ExternalLink href={item.homepage}>查看项目主页 </ExternalLink>}
      <VersionHistory item={item} />
    </div>
  );
}

interface DetailProps {
  item: MarketItem;
  lists: DeviceLists;
  onClose(): void;
}

export function ItemDetailDialog({ item: listed, lists, onClose }: DetailProps) {
  const detail = useQuery(marketQueries.detail(listed.kind, listed.identifier));
  const item = { ...listed, ...(detail.data ?? {}) };
  const chatSkills = useUiStore((state) => state.agentSkills);
  const isSkill = item.kind === 'skill';
  const actions = useItemActions(item, lists, isSkill, onClose);
  const [like, setLike] = useState<{ liked: boolean; like_count: number } | null>(null);
  const installed = isInstalled(item, lists);
  const updateTitle = item.latest_version ? `更新到 v${item.latest_version}(从 Git 拉最新代码)` : '重新安装最新';
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          data-testid="market-detail"
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[86vh] w-[min(94vw,720px)] -translate-x-1/2 -translate-y-1/2 flex-col rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl"
        >
          <div className="flex items-start gap-3">
            <ItemIcon kind={item.kind} icon={item.icon} size={48} />
            <div className="min-w-0 flex-1">
              <Dialog.Title className="text-lg font-semibold">{item.name || item.identifier}</Dialog.Title>
              <Dialog.Description asChild>
                <div className="flex flex-wrap gap-2 text-xs text-muted-foreground">
                  {item.is_official && <span className="text-primary">官方</span>}
                  {installed && <span className="text-emerald-600 dark:text-emerald-400">已安装</span>}
                  <span>{kindLabel(item.kind)}</span>
                  {!isSkill && <span>{`${item.install_count ?? 0} 安装`}</span>}
                  {!isSkill && item.latest_version && <span>{`v${item.latest_version}`}</span>}
                </div>
              </Dialog.Description>
              {isSkill && <SkillHeaderFacts item={item} />}
              {isSkill && skillSource(item) && (
                <ExternalLink href={skillSource(item)} className="text-xs text-sky-700 underline dark:text-sky-300">
                  {skillSource(item)}
                </ExternalLink>
              )}
            </div>
            {item.capabilities?.like !== false && (
              <button
                type="button"
                aria-label="点赞"
                aria-pressed={like?.liked ?? false}
                className={plainButton}
                onClick={() => void toggleLike(item).then((next) => next && setLike(next))}
              >
                <Heart aria-hidden className={`h-4 w-4 ${like?.liked ? 'fill-current text-red-500' : ''}`} />
                {like?.like_count ?? item.like_count ?? 0}
              </button>
            )}
            <Dialog.Close className="rounded p-1 text-muted-foreground hover:bg-accent" aria-label="关闭">
              <X className="h-4 w-4" />
            </Dialog.Close>
          </div>
          {isSkill ? <SkillDetailBody item={item} /> : <GenericBody item={item} />}
          <div className="flex justify-end gap-2 border-t border-border pt-3">
            {detailActions(item, lists, chatSkills).map((action) => (
              <button
                key={action}
                type="button"
                disabled={actions.busy}
                title={isSkill && action === '更新' ? updateTitle : undefined}
                className={action === '安装到本地' || action === '更新' || action === '进入会话' ? primaryButton : plainButton}
                onClick={() => void actions.run(action)}
              >
                {action}
              </button>
            ))}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}

