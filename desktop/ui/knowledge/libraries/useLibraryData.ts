// A library's folders and the selected folder's contents, read on demand (no polling).
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useCallback, useState } from 'react';
import { api } from '../../shell/api';
import { readContents, readList, type KnowledgeFolder } from '../common/records';
import { rootFolder } from './folders';

export const folderKey = (libId: string) => ['knowledge-folders', libId] as const;
export const contentsKey = (libId: string, folderId: string) => ['knowledge-contents', libId, folderId] as const;

export function useLibraryData(libId: string) {
  const client = useQueryClient();
  const foldersQuery = useQuery({
    queryKey: folderKey(libId),
    queryFn: async () => readList<KnowledgeFolder>(await api.listKnowledgeBaseFolders(libId), 'folders', 'items'),
    retry: false,
  });
  const folders = foldersQuery.data ?? [];
  const root = rootFolder(folders);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const selected = folders.find((folder) => folder.id === chosenId) ?? root;
  const contentsQuery = useQuery({
    queryKey: contentsKey(libId, selected?.id ?? ''),
    queryFn: async () => readContents(await api.getKnowledgeBaseFolderContents(libId, selected!.id)),
    enabled: !!selected,
    retry: false,
    staleTime: 0,
  });

  const reloadFolders = useCallback(() => client.invalidateQueries({ queryKey: folderKey(libId) }), [client, libId]);
  const reloadFiles = useCallback(() => client.invalidateQueries({ queryKey: ['knowledge-contents', libId] }), [client, libId]);

  return {
    folders,
    foldersFailed: foldersQuery.isError,
    root,
    selected,
    select: (folder: KnowledgeFolder | undefined) => setChosenId(folder?.id ?? null),
    files: contentsQuery.data?.files ?? [],
    filesLoading: contentsQuery.isPending && !!selected,
    filesError: contentsQuery.error,
    reloadFolders,
    reloadFiles,
  };
}

export type LibraryData = ReturnType<typeof useLibraryData>;
