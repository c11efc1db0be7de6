// "选择资产": my assets of the text, image and video kinds, inserted at the view centre or handed to the page that asked.
import { useEffect, useState } from 'react';
import { useStore } from 'zustand';
import { assetStore } from '../assets/deviceAssets';
import { clampPage, pageCount, pageOf } from '../assets/search';
import type { Asset, AssetKind } from '../assets/types';
import { opensDialog } from '../editor/state/addNode';
import { buildNode, addNodes } from '../imageTools/place';
import { ChromeDialog } from './ChromeDialog';
import { assetNode, pickerAssets, PICKER_PAGE_SIZE } from './assetInsert';

const KINDS: { value: AssetKind | 'all'; label: string }[] = [
  { value: 'all', label: '全部' },
  { value: 'text', label: '文本' },
  { value: 'image', label: '图片' },
  { value: 'video', label: '视频' },
];

export function insertAsset(canvasId: string, asset: Asset, centre: { x: number; y: number }): void {
  const node = buildNode(assetNode(asset, centre));
  addNodes(canvasId, [node], [], [node.id], node.type !== 'text' && opensDialog(node.type) ? node.id : null);
}

export function AssetPicker({ canvasId, centre, onClose }: { canvasId: string; centre(): { x: number; y: number }; onClose(): void }) {
  return <AssetPickerDialog onPick={(asset) => insertAsset(canvasId, asset, centre())} onClose={onClose} />;
}

/** The picker itself: a pick closes it. */
export function AssetPickerDialog({ onPick, onClose }: { onPick(asset: Asset): void; onClose(): void }) {
  const assets = useStore(assetStore, (s) => s.assets);
  const [kind, setKind] = useState<AssetKind | 'all'>('all');
  const [query, setQuery] = useState('');
  const [page, setPage] = useState(1);
  useEffect(() => void assetStore.getState().ensureLoaded(), []);
  const shown = pickerAssets(assets, query, kind);
  const current = clampPage(page, shown.length, PICKER_PAGE_SIZE);
  const pages = pageCount(shown.length, PICKER_PAGE_SIZE);
  return (
    <ChromeDialog title="选择资产" testId="asset-picker" width={720} onClose={onClose}>
      <div className="flex flex-wrap items-center gap-2 text-sm">
        {KINDS.map((k) => (
          <button key={k.value} type="button" aria-pressed={kind === k.value} className={`rounded px-2 py-1 ${kind === k.value ? 'bg-accent' : ''}`} onClick={() => setKind(k.value)}>
            {k.label}
          </button>
        ))}
        <input className="ml-auto rounded border border-border bg-transparent px-2 py-1" placeholder="搜索资产" value={query} onChange={(e) => setQuery(e.target.value)} />
      </div>
      {shown.length === 0 ? (
        <p className="py-8 text-center text-sm text-muted-foreground">没有资产</p>
      ) : (
        <ul className="grid grid-cols-4 gap-2">
          {pageOf(shown, current, PICKER_PAGE_SIZE).map((asset) => (
            <li key={asset.id} data-testid="asset-picker-card" className="flex flex-col gap-1 rounded border border-border p-2 text-xs">
              <span className="truncate font-medium">{asset.title || '未命名资产'}</span>
              <span className="text-muted-foreground">{KINDS.find((k) => k.value === asset.kind)?.label}</span>
              <button
                type="button"
                className="mt-auto rounded bg-primary px-2 py-1 text-primary-foreground"
                onClick={() => {
                  onPick(asset);
                  onClose();
                }}
              >
                插入
              </button>
            </li>
          ))}
        </ul>
      )}
      {pages > 1 && (
        <div className="flex items-center justify-center gap-3 text-sm">
          <button type="button" disabled={current <= 1} onClick={() => setPage(current - 1)}>
            ‹
          </button>
          <span>
            {current} / {pages}
          </span>
          <button type="button" disabled={current >= pages} onClick={() => setPage(current + 1)}>
            ›
          </button>
        </div>
      )}
    </ChromeDialog>
  );
}
