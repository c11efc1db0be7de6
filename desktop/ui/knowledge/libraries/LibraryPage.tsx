// One knowledge library: the folder column and, beside it, the files, the retrieval test or the
// settings.
import { useState, type ReactNode } from 'react';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { ChunkViewer } from '../chunks/ChunkViewer';
import { failureMessage } from '../common/failure';
import type { KnowledgeFile, KnowledgeFolder } from '../common/records';
import { FilesPanel } from './FilesPanel';
import { FolderColumn, type LibraryView } from './FolderColumn';
import { useLibraryData, type LibraryData } from './useLibraryData';

interface Props {
  libId: string;
  view: LibraryView;
  onView(view: LibraryView): void;
  /** The retrieval test and settings pages, given the library's data. */
  renderPage(view: Exclude<LibraryView, 'files'>, data: LibraryData): ReactNode;
}

export function LibraryPage({ libId, view, onView, renderPage }: Props) {
  const data = useLibraryData(libId);
  const [chunkFile, setChunkFile] = useState<KnowledgeFile | null>(null);

  async function newSubfolder(parent: KnowledgeFolder) {
    const name = await dialogs.prompt('新建子文件夹', '', { placeholder: '文件夹名称' });
    if (!name?.trim()) return;
    try {
      await api.createKnowledgeBaseFolder(libId, parent.id, name.trim());
      await Promise.all([data.reloadFolders(), data.reloadFiles()]);
    } catch (error) {
      await dialogs.alert('新建文件夹失败', failureMessage(error, '新建文件夹失败'));
    }
  }

  return (
    <div className="flex min-h-0 flex-1" data-testid="knowledge-library">
      <FolderColumn
        data={data}
        view={view}
        onView={(next) => {
          setChunkFile(null);
          onView(next);
        }}
        onNewSubfolder={newSubfolder}
      />
      {view !== 'files' ? (
        renderPage(view, data)
      ) : chunkFile ? (
        <ChunkViewer
          libId={libId}
          file={chunkFile}
          onBack={() => {
            setChunkFile(null);
            void data.reloadFiles();
          }}
          onParse={async (file) => {
            await api.chunkFile(file.id);
            await data.reloadFiles();
          }}
        />
      ) : (
        <FilesPanel libId={libId} data={data} onOpenChunks={setChunkFile} />
      )}
    </div>
  );
}
