// The knowledge workspace: the library home and the pages under it. Opening the workspace always
// starts at the home.
import { useQueryClient } from '@tanstack/react-query';
import { useState, type ReactNode } from 'react';
import { queries, recordUsage } from '../shell/api';
import { ApiDocsPage } from './access/ApiDocsPage';
import { GrantsPage } from './access/GrantsPage';
import { KeyDialog } from './access/KeyDialog';
import { BackLink } from './common/ui';
import { DataSourcesPage } from './models/DataSourcesPage';
import { ModelsPage } from './models/ModelsPage';
import type { LibraryView } from './libraries/FolderColumn';
import { LibraryHome, type HomeLink } from './libraries/LibraryHome';
import { LibraryPage } from './libraries/LibraryPage';
import { RetrievalTest } from './settings/RetrievalTest';
import { SettingsPage } from './settings/SettingsPage';

type SubPage = Exclude<HomeLink, 'keys'>;

type Place = { kind: 'home' } | { kind: 'library'; libId: string; view: LibraryView } | { kind: SubPage };

const PAGES: Record<SubPage, () => ReactNode> = {
  grants: () => <GrantsPage />,
  docs: () => <ApiDocsPage />,
  models: () => <ModelsPage />,
  sources: () => <DataSourcesPage />,
};

export function KnowledgeScreen() {
  const client = useQueryClient();
  const [place, setPlace] = useState<Place>({ kind: 'home' });
  const [keysOpen, setKeysOpen] = useState(false);

  const home = () => {
    if (place.kind === 'library') void client.invalidateQueries({ queryKey: queries.knowledgeLibraries().queryKey });
    setPlace({ kind: 'home' });
  };

  if (place.kind === 'home') {
    return (
      <>
        <LibraryHome
          onLink={(link) => (link === 'keys' ? setKeysOpen(true) : setPlace({ kind: link }))}
          onOpen={(library) => {
            recordUsage('knowledge.open', { kb_id: library.id });
            setPlace({ kind: 'library', libId: library.id, view: 'files' });
          }}
        />
        {keysOpen && <KeyDialog onClose={() => setKeysOpen(false)} />}
      </>
    );
  }
  return (
    <div className="flex h-full flex-col p-4" data-testid="knowledge-subpage">
      <BackLink label="返回知识库" onClick={home} />
      <div className="flex min-h-0 flex-1 rounded-lg border border-border bg-card text-card-foreground">
        {place.kind === 'library' ? (
          <LibraryPage
            key={place.libId}
            libId={place.libId}
            view={place.view}
            onView={(view) => setPlace({ ...place, view })}
            renderPage={(view, data) =>
              view === 'test' ? <RetrievalTest libId={place.libId} /> : <SettingsPage libId={place.libId} onSaved={() => void data.reloadFolders()} />
            }
          />
        ) : (
          PAGES[place.kind]()
        )}
      </div>
    </div>
  );
}
