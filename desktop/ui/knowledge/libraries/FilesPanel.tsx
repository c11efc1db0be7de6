// The library page's main area: buttons, the red error box and the file table with its actions.
import { FolderPlus, RefreshCw, Upload } from 'lucide-react';
import { useState } from 'react';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { downloadDeviceFile } from '../../shared/files/deviceFile';
import { failureMessage } from '../common/failure';
import { menuBelow } from '../common/menuPosition';
import type { KnowledgeFile } from '../common/records';
import { Button, ErrorBox } from '../common/ui';
import { FileMenu, type FileAction } from './FileMenu';
import { FileTable } from './FileTable';
import { UploadDialog } from './UploadDialog';
import type { LibraryData } from './useLibraryData';

interface Props {
  libId: string;
  data: LibraryData;
  onOpenChunks(file: KnowledgeFile): void;
}

export function FilesPanel({ libId, data, onOpenChunks }: Props) {
  const [error, setError] = useState('');
  const [parsingId, setParsingId] = useState<string | null>(null);
  const [menu, setMenu] = useState<{ file: KnowledgeFile; position: { top: number; right: number } } | null>(null);
  const [uploading, setUploading] = useState(false);
  const rootName = data.root?.name || 'FAQ';

  async function attempt(fallback: string, call: () => Promise<unknown>) {
    try {
      await call();
      setError('');
    } catch (failure) {
      setError(failureMessage(failure, fallback));
    }
  }

  async function parse(file: KnowledgeFile) {
    if (parsingId) return;
    setParsingId(file.id);
    await attempt('解析失败', async () => {
      await api.chunkFile(file.id);
      await data.reloadFiles();
    });
    setParsingId(null);
  }

  async function newFolder() {
    const name = await dialogs.prompt('新建文件夹', '', { placeholder: '文件夹名称' });
    if (!name?.trim() || !data.root) return;
    await attempt('新建文件夹失败', async () => {
      await api.createKnowledgeBaseFolder(libId, data.root!.id, name.trim());
      await Promise.all([data.reloadFolders(), data.reloadFiles()]);
    });
  }

  async function rename(file: KnowledgeFile) {
    const name = await dialogs.prompt('重命名文件', file.name ?? '', { placeholder: '文件名称' });
    if (!name?.trim() || name.trim() === file.name) return;
    await attempt('重命名失败', async () => {
      await api.renameFile(file.id, name.trim());
      await data.reloadFiles();
    });
  }

  async function remove(file: KnowledgeFile) {
    const ok = await dialogs.confirm('删除文件', { message: `确定删除“${file.name ?? ''}”吗？删除后无法恢复。`, danger: true });
    if (!ok) return;
    await attempt('删除失败', async () => {
      await api.deleteFile(file.id);
      await data.reloadFiles();
    });
  }

  const actions: Record<FileAction, (file: KnowledgeFile) => unknown> = {
    rename,
    chunks: onOpenChunks,
    download: downloadDeviceFile,
    reparse: parse,
    delete: remove,
  };

  const readError = data.filesError ? failureMessage(data.filesError, '读取文件失败') : '';
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3 p-5" data-testid="knowledge-files">
      <header className="flex flex-wrap items-center gap-2">
        <div className="mr-auto">
          <h2 className="text-base font-semibold">文件列表</h2>
          <p className="text-xs text-muted-foreground">{`当前显示根节点「${rootName}」。解析成功后才能问答。`}</p>
        </div>
        <Button onClick={newFolder} disabled={!data.root}>
          <FolderPlus size={14} />
          新建文件夹
        </Button>
        <Button tone="primary" onClick={() => setUploading(true)}>
          <Upload size={14} />
          上传
        </Button>
        <Button onClick={() => void data.reloadFiles()}>
          <RefreshCw size={14} />
          刷新
        </Button>
      </header>
      {(error || readError) && <ErrorBox>{error || readError}</ErrorBox>}
      {data.filesLoading ? (
        <p className="py-8 text-center text-sm text-muted-foreground">正在读取文件…</p>
      ) : data.files.length === 0 ? (
        <p className="py-8 text-center text-sm text-muted-foreground">当前根节点还没有文件</p>
      ) : (
        <FileTable
          files={data.files}
          parsingId={parsingId}
          onOpen={onOpenChunks}
          onParse={parse}
          onSearchSwitch={(file, enabled) =>
            attempt('更新检索状态失败', async () => {
              await api.setFileSearchEnabled(file.id, enabled);
              await data.reloadFiles();
            })
          }
          onMenu={(file, button) => setMenu({ file, position: menuBelow(button.getBoundingClientRect(), window.innerWidth) })}
        />
      )}
      {menu && (
        <FileMenu
          file={menu.file}
          position={menu.position}
          reparseDisabled={parsingId !== null}
          onChoose={(action, file) => void actions[action](file)}
          onClose={() => setMenu(null)}
        />
      )}
      {uploading && <UploadDialog libId={libId} root={data.root} onClose={() => setUploading(false)} onUploaded={() => void data.reloadFiles()} />}
    </div>
  );
}
