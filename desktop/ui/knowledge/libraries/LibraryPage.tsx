// One knowledge library: the folder column and, beside it, the files, the retrieval test or the
// settings.
import type { ReactNode } from 'react';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { failureMessage } from '../common/failure';
import type { KnowledgeFile, KnowledgeFolder } from '../common/records';
import { FilesPanel } from './FilesPanel';
import { FolderColumn, type LibraryView } from './FolderColumn';
import { useLibraryData, type LibraryData } from './useLibraryData';

interface Props {
  libId: string;
  view: LibraryView;
  onView(view: LibraryView): void;
  onOpenChunks(file: KnowledgeFile): void;
  /** The retrieval test and settings pages, given the library's data. */
  renderPage(view: Exclude<LibraryView, 'files'>, data: LibraryData): ReactNode;
}

export function LibraryPage({ libId, view, onView, onOpenChunks, renderPage }: Props) {
  const data = useLibraryData(libId);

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
      <FolderColumn data={data} view={view} onView={onView} onNewSubfolder={newSubfolder} />
      {view === 'files' ? <FilesPanel libId={libId} data={data} onOpenChunks={onOpenChunks} /> : renderPage(view, data)}
    </div>
  );
}
