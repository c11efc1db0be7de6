// Uploading files or whole folders into a library; every file is parsed after its upload.
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { useRef, useState } from 'react';
import { api, recordUsage } from '../../shell/api';
import { chosenFiles, droppedFiles } from '../common/droppedEntries';
import { failureMessage } from '../common/failure';
import type { KnowledgeFolder } from '../common/records';
import { Button, IconButton } from '../common/ui';
import { TYPES_MESSAGE } from './parseState';
import { runKnowledgeUpload, type UploadMode } from './uploadRun';
import { ACCEPT_ATTRIBUTE, NOTHING_TO_UPLOAD, addPicked, formatUploadSize, type PickedFile } from './uploadSelection';

interface Props {
  libId: string;
  root: KnowledgeFolder | undefined;
  onClose(): void;
  onUploaded(): void;
}

const folderChooser = { webkitdirectory: '', directory: '' } as Record<string, string>;

export function UploadDialog({ libId, root, onClose, onUploaded }: Props) {
  const [mode, setMode] = useState<UploadMode>('files');
  const [picked, setPicked] = useState<PickedFile[]>([]);
  const [message, setMessage] = useState('');
  const [saving, setSaving] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const rootName = root?.name || 'FAQ';

  const add = (incoming: PickedFile[]) => {
    const result = addPicked(picked, mode === 'files' ? incoming.map((p) => ({ ...p, relativePath: '' })) : incoming);
    setPicked(result.list);
    setMessage(result.message);
  };

  const switchMode = (next: UploadMode) => {
    if (next === mode) return;
    setMode(next);
    setPicked([]);
    setMessage('');
  };

  async function save() {
    if (!root || saving) return;
    const { list, message: skipped } = addPicked([], picked);
    if (!list.length) {
      setMessage(NOTHING_TO_UPLOAD);
      return;
    }
    setMessage(skipped);
    setSaving(true);
    try {
      await runKnowledgeUpload(mode, list, root.id, {
        createFolder: (parentId, name) => api.createKnowledgeBaseFolder(libId, parentId, name),
        upload: (file, folderId) => api.uploadFile(file, null, undefined, folderId),
        parse: (fileId) => api.chunkFile(fileId),
      });
      recordUsage('knowledge.upload', { kb_id: libId, count: list.length });
      onUploaded();
      onClose();
    } catch (error) {
      setMessage(failureMessage(error, '上传失败，请重试'));
      onUploaded();
    } finally {
      setSaving(false);
    }
  }

  const close = () => !saving && onClose();

  return (
    <Dialog.Root open onOpenChange={(open) => !open && close()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          data-testid="knowledge-upload"
          aria-describedby={undefined}
          className="fixed left-1/2 top-1/2 z-50 flex max-h-[85vh] w-[min(92vw,560px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-4 rounded-[var(--radius)] border border-border bg-popover p-5 text-popover-foreground shadow-xl"
        >
          <div className="flex items-center justify-between">
            <Dialog.Title className="text-base font-semibold">上传文件</Dialog.Title>
            <IconButton aria-label="关闭上传窗口" onClick={close}>
              <X size={16} />
            </IconButton>
          </div>
          <div className="flex items-start gap-3 rounded-md bg-muted p-3">
            <button type="button" role="switch" aria-checked aria-readonly disabled aria-label="创建时解析" className="mt-0.5 inline-flex h-5 w-9 items-center rounded-full bg-primary">
              <span className="inline-block h-4 w-4 translate-x-4 rounded-full bg-white" />
            </button>
            <div>
              <div className="text-sm font-medium">创建时解析</div>
              <div className="text-xs text-muted-foreground">上传后会自动解析文件；解析成功后才能参与问答。</div>
            </div>
          </div>
          <div role="tablist" aria-label="上传类型" className="flex gap-1 rounded-md bg-muted p-1">
            {(['files', 'folder'] as const).map((value) => (
              <button
                key={value}
                type="button"
                role="tab"
                aria-selected={mode === value}
                className={`flex-1 rounded px-3 py-1 text-sm ${mode === value ? 'bg-background shadow' : 'text-muted-foreground'}`}
                onClick={() => switchMode(value)}
              >
                {value === 'files' ? '文件' : '文件夹'}
              </button>
            ))}
          </div>
          <div
            data-testid="knowledge-drop"
            role="button"
            tabIndex={0}
            className="flex cursor-pointer flex-col items-center gap-1 rounded-md border-2 border-dashed border-border p-6 text-center hover:border-primary"
            onClick={() => chooser.current?.click()}
            onKeyDown={(event) => event.key === 'Enter' && chooser.current?.click()}
            onDragOver={(event) => event.preventDefault()}
            onDrop={(event) => {
              event.preventDefault();
              void droppedFiles(event.dataTransfer).then(add);
            }}
          >
            <p className="text-sm">
              点击或拖拽<span className="text-primary">{mode === 'files' ? '文件' : '文件夹中的文件'}</span>至此区域即可上传
            </p>
            <p className="text-xs text-muted-foreground">
              {`可一次选择多个文件，知识库当前${TYPES_MESSAGE}；图片、PDF、PPT 暂不支持解析。文件夹上传会保留原有目录层级，并保存到当前根节点「${rootName}」。`}
            </p>
            <input
              key={mode}
              ref={chooser}
              type="file"
              multiple
              hidden
              data-testid="knowledge-upload-input"
              accept={ACCEPT_ATTRIBUTE}
              {...(mode === 'folder' ? folderChooser : {})}
              onChange={(event) => {
                add(chosenFiles(event.target.files));
                event.target.value = '';
              }}
            />
          </div>
          {message && <p className="text-xs text-destructive" data-testid="knowledge-upload-message">{message}</p>}
          {picked.length > 0 && (
            <ul className="min-h-0 flex-1 divide-y divide-border overflow-y-auto rounded-md border border-border" data-testid="knowledge-upload-list">
              {picked.map((p, index) => {
                const label = p.relativePath || p.file.name;
                return (
                  <li key={`${label}:${p.file.size}:${index}`} className="flex items-center gap-2 px-3 py-1.5 text-sm">
                    <span className="min-w-0 flex-1 truncate">{label}</span>
                    <span className="text-xs text-muted-foreground">{formatUploadSize(p.file.size)}</span>
                    <IconButton aria-label={`移除 ${label}`} disabled={saving} onClick={() => setPicked(picked.filter((_, i) => i !== index))}>
                      <X size={14} />
                    </IconButton>
                  </li>
                );
              })}
            </ul>
          )}
          <div className="flex justify-end gap-2">
            <Button onClick={close} disabled={saving}>取消</Button>
            <Button tone="primary" onClick={save} disabled={saving || !picked.length || !root}>
              {saving ? '正在保存…' : '保存'}
            </Button>
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
