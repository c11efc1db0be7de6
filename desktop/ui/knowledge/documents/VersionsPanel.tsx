// The open page's versions: a manual snapshot and restoring any version.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { api, queries } from '../../shell/api';
import { readList } from '../common/records';
import { Button } from '../common/ui';
import { sourceWord, time24, type PageVersion } from './records';

const TINTS: Record<string, string> = {
  auto: 'border-l-sky-500',
  manual: 'border-l-emerald-500',
  restore: 'border-l-amber-500',
};

interface Props {
  pageId: string;
  open: boolean;
  onRestore(version: PageVersion): void;
}

export function VersionsPanel({ pageId, open, onRestore }: Props) {
  const client = useQueryClient();
  const versions = useQuery({ ...queries.pageVersions(pageId), enabled: open });
  const list = readList<PageVersion>(versions.data, 'versions', 'items');
  const snapshot = async () => {
    try {
      await api.snapshotPage(pageId);
      await client.invalidateQueries({ queryKey: queries.pageVersions(pageId).queryKey });
    } catch {
      // a failed snapshot leaves the panel as it was
    }
  };
  return (
    <aside
      data-testid="versions-panel"
      aria-hidden={!open}
      className={`shrink-0 overflow-hidden border-l border-border transition-[width] duration-200 ${open ? 'w-[226px]' : 'w-0 border-l-0'}`}
    >
      <div className="flex h-full w-[226px] flex-col gap-2 p-3">
        <div className="flex items-center justify-between">
          <span className="text-sm font-semibold">版本历史</span>
          <Button className="px-2 py-0.5 text-xs" title="保存当前版本" onClick={snapshot}>保存快照</Button>
        </div>
        {versions.isPending ? (
          <p className="text-xs text-muted-foreground">加载中…</p>
        ) : list.length === 0 ? (
          <p className="text-xs text-muted-foreground">暂无版本</p>
        ) : (
          <ul className="flex min-h-0 flex-col gap-1 overflow-y-auto">
            {list.map((version) => (
              <li key={version.id} data-version={version.id} className={`group flex items-center gap-2 rounded border-l-4 bg-muted/50 px-2 py-1.5 text-xs ${TINTS[version.source ?? ''] ?? 'border-l-border'}`}>
                <span className="min-w-0 flex-1">
                  <span className="block truncate">{time24(version.created_at)}</span>
                  <span className="text-muted-foreground">{sourceWord(version.source)}</span>
                </span>
                <button
                  type="button"
                  title={`恢复${sourceWord(version.source)}版本`}
                  className="invisible rounded px-1.5 py-0.5 text-primary hover:bg-accent group-hover:visible focus:visible"
                  onClick={() => onRestore(version)}
                >
                  恢复
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </aside>
  );
}
