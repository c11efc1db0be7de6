// "/assets": the asset list with search, kind filter, paging, copy and delete.
import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { dialogs } from '../../shell/state/dialogs';
import { notices } from '../../shell/state/toasts';
import { assetStore } from './deviceAssets';
import { assetSummary, clampPage, filterAssets, kindLabel, pageCount, pageOf, PAGE_SIZES } from './search';
import type { Asset, AssetKind } from './types';

const KINDS: readonly { value: AssetKind | 'all'; label: string }[] = [
  { value: 'all', label: '全部' },
  { value: 'text', label: '文本' },
  { value: 'image', label: '图片' },
  { value: 'video', label: '视频' },
];

const button = 'rounded-md border border-border px-2 py-1 text-xs hover:bg-muted';

async function copyText(asset: Asset) {
  await navigator.clipboard.writeText(asset.data.content ?? '');
  notices.success('文本已复制');
}

async function removeAsset(asset: Asset) {
  const confirmed = await dialogs.confirm('删除资产', { message: `确定删除「${asset.title}」吗？删除后会从我的资产中移除。`, confirmLabel: '删除', cancelLabel: '取消', danger: true });
  if (!confirmed) return;
  await assetStore.getState().removeAsset(asset.id);
  notices.success('资产已删除');
}

function AssetCard({ asset }: { asset: Asset }) {
  const cover = asset.coverUrl || asset.data.dataUrl;
  return (
    <li data-testid="asset-card" className="flex flex-col gap-2 rounded-lg border border-border bg-card p-3 text-card-foreground">
      <div className="flex h-32 items-center justify-center overflow-hidden rounded bg-muted text-xs text-muted-foreground">
        {cover ? <img src={cover} alt="" className="max-h-full max-w-full object-contain" /> : asset.kind === 'text' ? <pre className="whitespace-pre-wrap p-2">{asset.data.content}</pre> : '暂无封面'}
      </div>
      <div className="flex items-center gap-2">
        <span className="truncate font-medium">{asset.title}</span>
        <span className="rounded bg-muted px-1.5 text-xs">{kindLabel(asset.kind)}</span>
      </div>
      <p className="text-xs text-muted-foreground">{asset.source || '未标注来源'}</p>
      <p className="line-clamp-3 text-xs">{assetSummary(asset)}</p>
      <p className="text-xs text-muted-foreground">{asset.tags.length ? asset.tags.slice(0, 3).join(' · ') : '无标签'}</p>
      <div className="flex flex-wrap gap-1">
        {asset.kind === 'text' && (
          <button type="button" className={button} onClick={() => void copyText(asset)}>
            复制
          </button>
        )}
        <button type="button" className={button} onClick={() => void removeAsset(asset)}>
          删除
        </button>
      </div>
    </li>
  );
}

export default function AssetsPage() {
  const { assets } = useStore(assetStore);
  const [query, setQuery] = useState('');
  const [kind, setKind] = useState<AssetKind | 'all'>('all');
  const [page, setPage] = useState(1);
  const [pageSize, setPageSize] = useState<number>(PAGE_SIZES[0]);
  useEffect(() => void assetStore.getState().ensureLoaded(), []);
  const found = filterAssets(assets, query, kind);
  const shown = clampPage(page, found.length, pageSize);
  useEffect(() => {
    if (shown !== page) setPage(shown);
  }, [shown, page]);

  return (
    <div className="flex flex-col gap-4 p-6 text-foreground">
      <div>
        <h1 className="text-xl font-semibold">我的资产</h1>
        <p className="text-sm text-muted-foreground">收藏常用文本和图片，按类型、标题和标签快速查找。</p>
      </div>
      <div className="flex flex-wrap items-center gap-2">
        <input
          type="search"
          value={query}
          placeholder="搜索标题、内容、标签或来源"
          className="w-72 rounded-md border border-border bg-background px-2 py-1 text-sm"
          onChange={(e) => {
            setQuery(e.target.value);
            setPage(1);
          }}
        />
        <label className="flex items-center gap-1 text-sm">
          类型
          <select
            value={kind}
            className="rounded-md border border-border bg-background px-2 py-1"
            onChange={(e) => {
              setKind(e.target.value as AssetKind | 'all');
              setPage(1);
            }}
          >
            {KINDS.map((k) => (
              <option key={k.value} value={k.value}>
                {k.label}
              </option>
            ))}
          </select>
        </label>
      </div>
      {found.length === 0 ? (
        <p className="text-sm text-muted-foreground">没有找到资产</p>
      ) : (
        <ul className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3">
          {pageOf(found, shown, pageSize).map((asset) => (
            <AssetCard key={asset.id} asset={asset} />
          ))}
        </ul>
      )}
      <div className="flex items-center gap-2 text-sm">
        <button type="button" className={button} disabled={shown <= 1} onClick={() => setPage(shown - 1)}>
          ‹
        </button>
        <span data-testid="asset-page">{`${shown} / ${pageCount(found.length, pageSize)}`}</span>
        <button type="button" className={button} disabled={shown >= pageCount(found.length, pageSize)} onClick={() => setPage(shown + 1)}>
          ›
        </button>
        <select value={pageSize} className="rounded-md border border-border bg-background px-1" onChange={(e) => setPageSize(Number(e.target.value))}>
          {PAGE_SIZES.map((size) => (
            <option key={size} value={size}>
              {size}
            </option>
          ))}
        </select>
      </div>
    </div>
  );
}
