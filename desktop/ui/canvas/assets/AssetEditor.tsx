// "新增资产" / "编辑资产": title, cover, tags, source, note and the text or picture itself, with a preview.
import { useEffect, useRef, useState } from 'react';
import { Dialog } from 'radix-ui';
import { notices } from '../../shell/state/toasts';
import { blobDataUrl } from '../../shared/dataUrl';
import { sizeText } from '../../shared/preview/kinds';
import { deviceBackend } from '../storage/backend';
import { dedupUpload } from '../storage/dedupUpload';
import { keptCover } from './assetExtras';
import { assetStore } from './deviceAssets';
import { splitTags } from './kinds';
import type { Asset, AssetKind } from './types';

const field = 'rounded-md border border-border bg-background px-2 py-1 text-sm';

/** Why the draft cannot be saved, or null. */
export function draftProblem(draft: { title: string; kind: AssetKind; content: string; file: File | null; editing: boolean }): string | null {
  if (!draft.title.trim()) return '请输入标题';
  if (draft.kind === 'text' && !draft.content.trim()) return '请输入文本内容';
  if (draft.kind === 'image' && !draft.editing && !draft.file) return '请选择图片文件';
  return null;
}

interface PickedImage {
  file: File;
  url: string;
  width: number;
  height: number;
}

async function pickedImage(file: File): Promise<PickedImage> {
  const bitmap = await createImageBitmap(file).catch(() => null);
  const picked = { file, url: URL.createObjectURL(file), width: bitmap?.width ?? 0, height: bitmap?.height ?? 0 };
  bitmap?.close();
  return picked;
}

function Preview({ cover, kind, content, title, tags }: { cover: string; kind: AssetKind; content: string; title: string; tags: string[] }) {
  return (
    <section aria-label="预览" className="flex w-72 shrink-0 flex-col gap-2 rounded-md border border-border p-3">
      <div className="text-xs text-muted-foreground">预览</div>
      <div className="flex h-40 items-center justify-center overflow-hidden rounded bg-muted text-xs text-muted-foreground">
        {cover ? (
          <img src={cover} alt="" className="max-h-full max-w-full object-contain" />
        ) : kind === 'text' && content ? (
          <pre className="h-full w-full whitespace-pre-wrap p-2 text-left">{content}</pre>
        ) : (
          '暂无封面'
        )}
      </div>
      <div className="truncate text-sm font-medium">{title.trim() || '未命名资产'}</div>
      <div className="flex flex-wrap gap-1 text-xs text-muted-foreground">{tags.length ? tags.map((t) => <span key={t} className="rounded bg-muted px-1.5">{t}</span>) : '未打标签'}</div>
    </section>
  );
}

export function AssetEditor({ asset, onClose }: { asset: Asset | null; onClose(): void }) {
  const editing = asset !== null;
  const [kind, setKind] = useState<AssetKind>(asset?.kind ?? 'text');
  const [title, setTitle] = useState(asset?.title ?? '');
  // a video's poster comes from its file; only a typed or uploaded cover is edited here
  const [cover, setCover] = useState(keptCover(asset?.coverUrl));
  const coverInput = useRef<HTMLInputElement>(null);
  const [tags, setTags] = useState<string[]>(asset?.tags ?? []);
  const [tagDraft, setTagDraft] = useState('');
  const [source, setSource] = useState(asset?.source ?? '手动添加');
  const [note, setNote] = useState(asset?.note ?? '');
  const [content, setContent] = useState(asset?.data.content ?? '');
  const [image, setImage] = useState<PickedImage | null>(null);
  const [busy, setBusy] = useState(false);
  useEffect(() => () => void (image && URL.revokeObjectURL(image.url)), [image]);

  const addTags = () => {
    const added = splitTags(tagDraft);
    setTags((t) => [...t, ...added.filter((tag, i) => !t.includes(tag) && added.indexOf(tag) === i)]);
    setTagDraft('');
  };
  const uploadCover = async (file: File | undefined) => {
    if (!file) return;
    try {
      setCover(await blobDataUrl(file));
    } catch {
      notices.error('读取图片失败');
    }
  };

  const save = async () => {
    const finalTitle = title.trim() || (kind === 'image' && image ? image.file.name : '');
    const problem = draftProblem({ title: finalTitle, kind, content, file: image?.file ?? null, editing });
    if (problem) return notices.error(problem);
    setBusy(true);
    try {
      const store = assetStore.getState();
      const fields = { title: finalTitle, tags, source: source.trim(), note: note.trim(), coverUrl: cover.trim() };
      if (asset) {
        await store.updateAsset(asset.id, { ...fields, ...(kind === 'text' ? { data: { ...asset.data, content } } : {}) });
        notices.success('资产已更新');
      } else {
        const data = kind === 'text' ? { content } : { storageKey: `file:${await dedupUpload(deviceBackend, image!.file, image!.file.name)}`, mimeType: image!.file.type };
        await store.addAsset({ kind, ...fields, source: fields.source || 'manual', data });
        notices.success('资产已保存');
      }
      onClose();
    } catch (error) {
      notices.error((error instanceof Error && error.message) || '保存失败');
    } finally {
      setBusy(false);
    }
  };

  const previewCover = cover || image?.url || (asset?.kind === 'image' ? (asset.data.dataUrl ?? '') : '') || (asset?.kind === 'video' ? asset.coverUrl : '');
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content data-testid="asset-editor" aria-describedby={undefined} className="fixed left-1/2 top-1/2 z-[81] flex max-h-[90vh] w-[min(94vw,980px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 overflow-y-auto rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl">
          <Dialog.Title className="text-base font-semibold">{editing ? '编辑资产' : '新增资产'}</Dialog.Title>
          <div className="flex gap-4">
            <div className="flex min-w-0 flex-1 flex-col gap-3">
              {!editing && (
                <div role="radiogroup" aria-label="类型" className="flex items-center gap-2 text-sm">
                  类型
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
                封面 URL
                <span className="flex gap-2">
                  <input className={`${field} min-w-0 flex-1`} placeholder="可粘贴图片 URL，也可以上传本地封面" value={cover} onChange={(e) => setCover(e.target.value)} />
                  <button type="button" className="rounded-md border border-border px-2 py-1 text-sm" onClick={() => coverInput.current?.click()}>
                    上传
                  </button>
                  <input ref={coverInput} type="file" accept="image/*" hidden data-testid="asset-cover-input" onChange={(e) => {
                    void uploadCover(e.target.files?.[0]);
                    e.target.value = '';
                  }} />
                </span>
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
                    addTags();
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
              <label className="flex flex-col gap-1 text-sm">
                备注
                <input className={field} placeholder="可选" value={note} onChange={(e) => setNote(e.target.value)} />
              </label>
              {kind === 'text' ? (
                <label className="flex flex-col gap-1 text-sm">
                  文本内容
                  <textarea rows={8} className={field} placeholder="保存提示词、说明文案、参考描述等文本资产" value={content} onChange={(e) => setContent(e.target.value)} />
                </label>
              ) : (
                !editing && (
                  <label className="flex flex-col gap-1 text-sm">
                    图片内容
                    <input type="file" accept="image/*" aria-label="选择图片文件" onChange={(e) => {
                      const file = e.target.files?.[0];
                      if (file) void pickedImage(file).then(setImage);
                      else setImage(null);
                    }} />
                    <span className="text-xs text-muted-foreground">{image ? `${image.width} x ${image.height} · ${sizeText(image.file.size)}` : '未选择图片'}</span>
                  </label>
                )
              )}
            </div>
            <Preview cover={previewCover} kind={kind} content={content} title={title || image?.file.name || ''} tags={tags} />
          </div>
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
