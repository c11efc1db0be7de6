// "资产详情": one asset's content as plain text or its picture, with copy or download.
import { Dialog } from 'radix-ui';
import type { Asset } from './types';

export function AssetDrawer({ asset, onCopy, onDownload, onClose }: { asset: Asset; onCopy(): void; onDownload(): void; onClose(): void }) {
  const picture = asset.kind === 'image' ? asset.data.dataUrl : undefined;
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/30" />
        <Dialog.Content data-testid="asset-drawer" aria-describedby={undefined} className="fixed bottom-0 right-0 top-0 z-[81] flex w-[min(96vw,480px)] flex-col gap-3 overflow-y-auto border-l border-border bg-background p-5 text-foreground shadow-2xl">
          <Dialog.Title className="text-base font-semibold">资产详情</Dialog.Title>
          <p className="font-medium">{asset.title || '未命名资产'}</p>
          <p className="text-xs text-muted-foreground">
            {asset.source || '未标注来源'} · {asset.tags.length ? asset.tags.join(' · ') : '无标签'}
          </p>
          <section className="flex flex-col gap-1">
            <h2 className="text-sm font-medium">内容</h2>
            {asset.kind === 'text' && <pre className="whitespace-pre-wrap break-words rounded bg-muted p-3 text-sm">{asset.data.content}</pre>}
            {picture && <img src={picture} alt="" className="max-h-80 object-contain" />}
            {asset.kind === 'video' && asset.data.url && <video src={asset.data.url} controls className="max-h-80" />}
          </section>
          {asset.note && (
            <section className="flex flex-col gap-1">
              <h2 className="text-sm font-medium">备注</h2>
              <p className="whitespace-pre-wrap text-sm">{asset.note}</p>
            </section>
          )}
          <button type="button" className="self-start rounded-md border border-border px-3 py-1.5 text-sm" onClick={asset.kind === 'text' ? onCopy : onDownload}>
            {asset.kind === 'text' ? '复制文本' : asset.kind === 'video' ? '下载视频' : '下载图片'}
          </button>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
