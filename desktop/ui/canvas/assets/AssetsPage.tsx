// "/assets": the asset list with search, kind filter, paging, copy and delete.
import { useEffect, useRef, useState } from 'react';
import { useStore } from 'zustand';
import { fetchDeviceBlob, fileRawUrl } from '../../shell/api';
import { writeClipboardText } from '../../shell/host/plugins';
import { dialogs } from '../../shell/state/dialogs';
import { notices } from '../../shell/state/toasts';
import { saveFileAs } from '../../shared/files/saveFile';
import { IMPORT_FAILED } from './archive';
import { AssetDrawer } from './AssetDrawer';
import { AssetEditor } from './AssetEditor';
import { assetStore } from './deviceAssets';
import { assetSummary, clampPage, downloadName, filterAssets, kindLabel, pageCount, pageOf, PAGE_SIZES } from './search';
import { exportAssets, importAssets } from './transfer';
import type { Asset, AssetKind } from './types';

const KINDS: readonly { value: AssetKind | 'all'; label: string }[] = [
  { value: 'all', label: '全部' },
  { value: 'text', label: '文本' },
  { value: 'image', label: '图片' },
  { value: 'video', label: '视频' },
];

const button = 'rounded-md border border-border px-2 py-1 text-xs hover:bg-muted';

async function copyText(asset: Asset) {
  await writeClipboardText(asset.data.content ?? '');
  notices.success('文本已复制');
}

async function downloadAsset(asset: Asset) {
  try {
    if (asset.kind === 'text') await saveFileAs(new Blob([asset.data.content ?? ''], { type: 'text/markdown' }), `${asset.title || 'asset'}.md`);
    else await saveFileAs(await fetchDeviceBlob(fileRawUrl(asset.data.storageKey?.replace(/^file:/, '') ?? asset.id)), downloadName(asset));
  } catch {
    notices.error('文件保存失败');
  }
}

interface CardActions {
  view(asset: Asset): void;
  edit(asset: Asset): void;
}

async function removeAsset(asset: Asset) {
  const confirmed = await dialogs.confirm('删除资产', { message: `确定删除「${asset.title}」吗？删除后会从我的资产中移除。`, confirmLabel: '删除', cancelLabel: '取消', danger: true });
  if (!confirmed) return;
  await assetStore.getState().removeAsset(asset.id);
  notices.success('资产已删除');
}

function AssetCard({ asset, actions }: { asset: Asset; actions: CardActions }) {
  const cover = asset.coverUrl || asset.data.dataUrl;
  return (
    <li data-testid="asset-card" className="flex flex-col gap-2 rounded-lg border border-border bg-card p-3 text-card-foreground">
      <div className="flex h-32 items-center justify-center overflow-hidden rounded bg-muted text-xs text-muted-foreground">
        {cover ? <img src={cover} alt="" className="max-h-full max-w-full object-contain" /> : asset.kind === 'text' ? <pre className="whitespace-pre-wrap p-2 text-foreground">{asset.data.content}</pre> : '暂无封面'}
      </div>
      <div className="flex items-center gap-2">
        <span className="truncate font-medium">{asset.title}</span>
        <span className="rounded bg-muted px-1.5 text-xs">{kindLabel(asset.kind)}</span>
      </div>
      <p className="text-xs text-muted-foreground">{asset.source || '未标注来源'}</p>
      <p className="line-clamp-3 text-xs">{assetSummary(asset)}</p>
      <p className="text-xs text-muted-foreground">{asset.tags.length ? asset.tags.slice(0, 3).join(' · ') : '无标签'}</p>
      <div className="flex flex-wrap gap-1">
        <button type="button" className={button} onClick={() => actions.view(asset)}>
          查看
        </button>
        {asset.kind !== 'video' && (
          <button type="button" className={button} onClick={() => actions.edit(asset)}>
            编辑
          </button>
        )}
        {asset.kind === 'text' && (
          <button type="button" className={button} onClick={() => void copyText(asset)}>
            复制
          </button>
        )}
        {asset.kind !== 'text' && (
          <button type="button" className={button} onClick={() => void downloadAsset(asset)}>
            下载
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
  const [viewing, setViewing] = useState<Asset | null>(null);
  const [editing, setEditing] = useState<Asset | null | 'new'>(null);
  const importer = useRef<HTMLInputElement>(null);
  const actions: CardActions = { view: setViewing, edit: setEditing };
  const runExport = async () => {
    if (assets.length === 0) return notices.info('暂无资产可导出');
    await exportAssets(assets).catch(() => notices.error('导出失败，请重试'));
  };
  const runImport = async (file: File) => {
    try {
      const added = await importAssets(file, assetStore.getState());
      notices.success(`已导入 ${added} 个资产`);
    } catch {
      notices.error(IMPORT_FAILED);
    }
  };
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
        <div className="ml-auto flex gap-2">
          <button type="button" className={button} onClick={() => void runExport()}>
            导出资产
          </button>
          <button type="button" className={button} onClick={() => importer.current?.click()}>
            导入资产
          </button>
          <button type="button" className={button} onClick={() => setEditing('new')}>
            新增资产
          </button>
          <input
            ref={importer}
            type="file"
            accept=".zip,application/zip"
            hidden
            data-testid="asset-import"
            onChange={(e) => {
              const file = e.target.files?.[0];
              e.target.value = '';
              if (file) void runImport(file);
            }}
          />
        </div>
      </div>
      {found.length === 0 ? (
        <p className="text-sm text-muted-foreground">没有找到资产</p>
      ) : (
        <ul className="grid grid-cols-[repeat(auto-fill,minmax(220px,1fr))] gap-3">
          {pageOf(found, shown, pageSize).map((asset) => (
            <AssetCard key={asset.id} asset={asset} actions={actions} />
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
      {viewing && <AssetDrawer asset={viewing} onCopy={() => void copyText(viewing)} onDownload={() => void downloadAsset(viewing)} onClose={() => setViewing(null)} />}
      {editing && <AssetEditor asset={editing === 'new' ? null : editing} onClose={() => setEditing(null)} />}
    </div>
  );
}
