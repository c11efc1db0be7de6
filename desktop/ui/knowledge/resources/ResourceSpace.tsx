// The resource space: one frame over five workspaces. Choosing the knowledge workspace again
// returns it to its home; choosing any other current one does nothing.
import { useQueryClient } from '@tanstack/react-query';
import { useState } from 'react';
import { queries } from '../../shell/api';
import { KnowledgeScreen } from '../KnowledgeScreen';
import { readList, type KnowledgeLibrary } from '../common/records';
import { DocumentsScreen } from '../documents/DocumentsScreen';
import { MeetingsScreen } from '../meetings/MeetingsScreen';
import { FilesWorkspace, type FilesLocation } from './FilesWorkspace';

type Workspace = 'files' | 'libraries' | 'knowledge' | 'documents' | 'meetings';

const TABS: [Workspace, string][] = [
  ['files', '文件'],
  ['libraries', '资料库'],
  ['knowledge', '知识库'],
  ['documents', '文稿'],
  ['meetings', '会议'],
];

type Location = FilesLocation | { kind: 'knowledge' | 'documents' | 'meetings' };

export function ResourceSpace() {
  const client = useQueryClient();
  const [location, setLocation] = useState<Location>({ kind: 'files', filter: 'all' });
  const [visit, setVisit] = useState(0);
  const current = location.kind;
  const label = TABS.find(([key]) => key === current)![1];

  async function choose(key: Workspace) {
    if (key === current) {
      if (key === 'knowledge') setVisit((n) => n + 1);
      return;
    }
    if (key === 'files') setLocation({ kind: 'files', filter: 'all' });
    else if (key === 'libraries') {
      const libraries = readList<KnowledgeLibrary>(await client.fetchQuery(queries.kbs()).catch(() => []), 'knowledge_bases', 'items');
      setLocation({ kind: 'libraries', libId: libraries[0]?.id ?? null });
    } else setLocation({ kind: key });
  }

  return (
    <div className="flex h-full flex-col" data-testid="resource-space">
      <header className="flex flex-wrap items-center gap-4 border-b border-border px-6 py-3">
        <div>
          <h1 className="text-base font-semibold">资源空间</h1>
          <p className="text-xs text-muted-foreground">{`当前工作区 · ${label}`}</p>
        </div>
        <div role="tablist" aria-label="资源工作区" className="flex gap-1 rounded-md bg-muted p-1">
          {TABS.map(([key, text]) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={key === current}
              className={`rounded px-3 py-1 text-sm ${key === current ? 'bg-background shadow' : 'text-muted-foreground hover:text-foreground'}`}
              onClick={() => void choose(key)}
            >
              {text}
            </button>
          ))}
        </div>
      </header>
      <div className="min-h-0 flex-1">
        {location.kind === 'files' || location.kind === 'libraries' ? (
          <FilesWorkspace location={location} onLocation={setLocation} />
        ) : location.kind === 'knowledge' ? (
          <KnowledgeScreen key={visit} />
        ) : location.kind === 'documents' ? (
          <DocumentsScreen />
        ) : (
          <MeetingsScreen />
        )}
      </div>
    </div>
  );
}
