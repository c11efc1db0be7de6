// "资产": my assets by kind, with tags, search, uploads, insertion and removal.
import { useEffect, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { notices } from '../../../shell/state';
import { assetStore } from '../../assets/deviceAssets';
import type { Asset, AssetKind } from '../../assets/types';
import { deviceBackend } from '../../storage/backend';
import { insertAsset } from '../AssetPicker';
import { ChromeDialog } from '../ChromeDialog';
import { ASSET_GROUPS, groupOf, panelAssets, panelTags, uploadableKind } from './panelAssets';
import { VirtualRows } from './VirtualRows';

type Row = { group: AssetKind; label: string; count: number } | { asset: Asset };

const chip = (on: boolean) => `rounded px-1.5 py-0.5 text-xs ${on ? 'bg-[var(--ic-primary)] text-white' : 'hover:bg-[var(--ic-hover)]'}`;

async function addFiles(files: File[]) {
  if (!files.length) return;
  if (files.some((file) => !uploadableKind(file))) return notices.error('仅支持图片或视频文件');
  notices.info('正在添加资产…');
  try {
    for (const file of files) {
      const id = await deviceBackend.upload(file, file.name);
      await assetStore.getState().addAsset({ kind: uploadableKind(file)!, title: file.name, coverUrl: '', tags: [], source: 'manual', data: { storageKey: `file:${id}`, mimeType: file.type, bytes: file.size } });
    }
    notices.success(`已添加 ${files.length} 个资产`);
  } catch {
    notices.error('添加失败，请重试');
  }
}

export function AssetsTab({ canvasId, readOnly, centre }: { canvasId: string; readOnly: boolean; centre(): { x: number; y: number } }) {
  const assets = useStore(assetStore, (s) => s.assets);
  const [tag, setTag] = useState<string | null>(null);
  const [query, setQuery] = useState('');
  const [folded, setFolded] = useState<Set<AssetKind>>(new Set());
  const [removing, setRemoving] = useState<Asset | null>(null);
  const input = useRef<HTMLInputElement>(null);
  useEffect(() => void assetStore.getState().ensureLoaded(), []);

  const shown = panelAssets(assets, tag, query);
  const rows: Row[] = ASSET_GROUPS.flatMap(({ kind, label }) => {
    const group = groupOf(shown, kind);
    if (!group.length) return [];
    return [{ group: kind, label, count: group.length }, ...(folded.has(kind) ? [] : group.map((asset) => ({ asset })))];
  });
  const fold = (kind: AssetKind) => setFolded((now) => (now.delete(kind) ? new Set(now) : new Set(now).add(kind)));

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-2">
      <div className="flex items-center gap-2">
        <input className="min-w-0 flex-1 rounded border border-[var(--ic-node-border)] bg-transparent px-2 py-1 text-sm" placeholder="搜索资产" value={query} onChange={(e) => setQuery(e.target.value)} />
        <button type="button" className="rounded bg-[var(--ic-primary)] px-2 py-1 text-xs text-white" onClick={() => input.current?.click()}>
          添加
        </button>
        <input
          ref={input}
          type="file"
          multiple
          hidden
          accept="image/*,video/*"
          data-testid="side-panel-asset-file"
          onChange={(e) => {
            const files = Array.from(e.target.files ?? []);
            e.target.value = '';
            void addFiles(files);
          }}
        />
      </div>
      <div className="flex flex-wrap gap-1">
        <button type="button" aria-pressed={tag === null} className={chip(tag === null)} onClick={() => setTag(null)}>
          全部
        </button>
        {panelTags(assets).map((t) => (
          <button key={t} type="button" aria-pressed={tag === t} className={chip(tag === t)} onClick={() => setTag(tag === t ? null : t)}>
            {t}
          </button>
        ))}
      </div>
      {rows.length === 0 ? (
        <p className="py-6 text-center text-sm text-[var(--ic-muted)]">暂无资产</p>
      ) : (
        <VirtualRows
          items={rows}
          rowHeight={40}
          testId="side-panel-assets"
          render={(row) =>
            'group' in row ? (
              <button type="button" aria-expanded={!folded.has(row.group)} className="flex h-9 w-full items-center justify-between text-sm font-medium" onClick={() => fold(row.group)}>
                {row.label}
                <span className="text-xs text-[var(--ic-muted)]">{row.count}</span>
              </button>
            ) : (
              <div data-testid="side-panel-asset" className="flex h-9 items-center gap-1 rounded px-1 text-sm hover:bg-[var(--ic-hover)]">
                <span className="min-w-0 flex-1 truncate">{row.asset.title || '未命名资产'}</span>
                <button type="button" disabled={readOnly} className={chip(false)} onClick={() => insertAsset(canvasId, row.asset, centre())}>
                  插入画布
                </button>
                <button type="button" className={chip(false)} onClick={() => setRemoving(row.asset)}>
                  移除资产
                </button>
              </div>
            )
          }
        />
      )}
      {removing && (
        <ChromeDialog title="移除该资产?" testId="side-panel-remove-asset" width={360} onClose={() => setRemoving(null)}>
          <div className="flex justify-end gap-2">
            <button type="button" className="rounded border border-border px-3 py-1 text-sm" onClick={() => setRemoving(null)}>
              取消
            </button>
            <button
              type="button"
              className="rounded bg-destructive px-3 py-1 text-sm text-white"
              onClick={() => {
                const id = removing.id;
                setRemoving(null);
                assetStore.getState().removeAsset(id).then(() => notices.success('资产已移除'), (e: unknown) => notices.error(e instanceof Error ? e.message : '移除失败'));
              }}
            >
              移除
            </button>
          </div>
        </ChromeDialog>
      )}
    </div>
  );
}
