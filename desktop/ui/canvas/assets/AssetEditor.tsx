// "新增资产" / "编辑资产": title, tags, source, note and the text or picture itself.
import { useState } from 'react';
import { Dialog } from 'radix-ui';
import { notices } from '../../shell/state/toasts';
import { deviceBackend } from '../storage/backend';
import { dedupUpload } from '../storage/dedupUpload';
import { assetStore } from './deviceAssets';
import type { Asset, AssetKind } from './types';

const field = 'rounded-md border border-border bg-background px-2 py-1 text-sm';

/** Why the draft cannot be saved, or null. */
export function draftProblem(draft: { title: string; kind: AssetKind; content: string; file: File | null; editing: boolean }): string | null {
  if (!draft.title.trim()) return '请输入标题';
  if (draft.kind === 'text' && !draft.content.trim()) return '请输入文本内容';
  if (draft.kind === 'image' && !draft.editing && !draft.file) return '请选择图片文件';
  return null;
}

export function AssetEditor({ asset, onClose }: { asset: Asset | null; onClose(): void }) {
  const editing = asset !== null;
  const [kind, setKind] = useState<AssetKind>(asset?.kind ?? 'text');
  const [title, setTitle] = useState(asset?.title ?? '');
  const [tags, setTags] = useState<string[]>(asset?.tags ?? []);
  const [tagDraft, setTagDraft] = useState('');
  const [source, setSource] = useState(asset?.source ?? '');
  const [content, setContent] = useState(asset?.data.content ?? '');
  const [file, setFile] = useState<File | null>(null);
  const [busy, setBusy] = useState(false);

  const save = async () => {
    const problem = draftProblem({ title, kind, content, file, editing });
    if (problem) return notices.error(problem);
    setBusy(true);
    try {
      const store = assetStore.getState();
      if (asset) {
        await store.updateAsset(asset.id, { title: title.trim(), tags, source, ...(kind === 'text' ? { data: { ...asset.data, content } } : {}) });
        notices.success('资产已更新');
      } else {
        const data = kind === 'text' ? { content } : { storageKey: `file:${await dedupUpload(deviceBackend, file!, file!.name)}`, mimeType: file!.type };
        await store.addAsset({ kind, title: title.trim(), tags, source: source || 'manual', coverUrl: '', data });
        notices.success('资产已保存');
      }
      onClose();
    } catch (error) {
      notices.error((error instanceof Error && error.message) || '保存失败');
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content data-testid="asset-editor" aria-describedby={undefined} className="fixed left-1/2 top-1/2 z-[81] flex max-h-[90vh] w-[min(94vw,560px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 overflow-y-auto rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl">
          <Dialog.Title className="text-base font-semibold">{editing ? '编辑资产' : '新增资产'}</Dialog.Title>
          {!editing && (
            <div role="radiogroup" className="flex gap-2 text-sm">
              {(['text', 'image'] as const).map((k) => (
                <button key={k} type="button" role="radio" aria-checked={kind === k} className={`rounded px-2 py-1 ${kind === k ? 'bg-accent' : ''}`} onClick={() => setKind(k)}>
                  {k === 'text' ? '文本' : '图片'}
                </button>
              ))}
            </div>
          )}
          <label className="flex flex-col gap-1 text-sm">
            标题
            <input className={field} placeholder="给资产起一个容易检索的名字" value={title} onChange={(e) => setTitle(e.target.value)} />
          </label>
          <label className="flex flex-col gap-1 text-sm">
            标签
            <input
              className={field}
              placeholder="输入标签后回车"
              value={tagDraft}
              onChange={(e) => setTagDraft(e.target.value)}
              onKeyDown={(e) => {
                if (e.key !== 'Enter' || !tagDraft.trim()) return;
                e.preventDefault();
                setTags((t) => (t.includes(tagDraft.trim()) ? t : [...t, tagDraft.trim()]));
                setTagDraft('');
              }}
            />
          </label>
          <div className="flex flex-wrap gap-1 text-xs">
            {tags.map((tag) => (
              <button key={tag} type="button" className="rounded bg-muted px-1.5" onClick={() => setTags((t) => t.filter((x) => x !== tag))}>
                {tag} ×
              </button>
            ))}
          </div>
          <label className="flex flex-col gap-1 text-sm">
            来源
            <input className={field} placeholder="手动添加 / 画布 / 提示词库" value={source} onChange={(e) => setSource(e.target.value)} />
          </label>
          {kind === 'text' ? (
            <label className="flex flex-col gap-1 text-sm">
              文本内容
              <textarea className={`${field} min-h-32`} placeholder="保存提示词、说明文案、参考描述等文本资产" value={content} onChange={(e) => setContent(e.target.value)} />
            </label>
          ) : (
            !editing && (
              <label className="flex flex-col gap-1 text-sm">
                图片内容
                <input type="file" accept="image/*" aria-label="选择图片文件" onChange={(e) => setFile(e.target.files?.[0] ?? null)} />
                <span className="text-xs text-muted-foreground">{file ? file.name : '未选择图片'}</span>
              </label>
            )
          )}
          <div className="flex justify-end gap-2">
            <button type="button" className="rounded-md border border-border px-3 py-1.5 text-sm" onClick={onClose}>
              取消
            </button>
            <button type="button" disabled={busy} className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50" onClick={() => void save()}>
              保存
            </button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
