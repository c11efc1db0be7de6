// The resource space: one frame over its workspaces. Choosing the knowledge workspace again
// returns it to its home; choosing any other current one does nothing.
import { useState, type ComponentType } from 'react';
import { KnowledgeScreen } from '../KnowledgeScreen';
import { DocumentsScreen } from '../documents/DocumentsScreen';
import { MeetingsScreen } from '../meetings/MeetingsScreen';

type Workspace = 'knowledge' | 'documents' | 'meetings';

const WORKSPACES: { key: Workspace; label: string; Screen: ComponentType }[] = [
  { key: 'knowledge', label: '知识库', Screen: KnowledgeScreen },
  { key: 'documents', label: '文稿', Screen: DocumentsScreen },
  { key: 'meetings', label: '会议', Screen: MeetingsScreen },
];

export function ResourceSpace() {
  const [current, setCurrent] = useState<Workspace>('knowledge');
  const [visit, setVisit] = useState(0);
  const active = WORKSPACES.find((w) => w.key === current)!;

  const choose = (key: Workspace) => {
    if (key !== current) setCurrent(key);
    else if (key === 'knowledge') setVisit((n) => n + 1);
  };

  return (
    <div className="flex h-full flex-col" data-testid="resource-space">
      <header className="flex items-center gap-4 border-b border-border px-6 py-3">
        <div>
          <h1 className="text-base font-semibold">资源空间</h1>
          <p className="text-xs text-muted-foreground">{`当前工作区 · ${active.label}`}</p>
        </div>
        <div role="tablist" aria-label="资源工作区" className="flex gap-1 rounded-md bg-muted p-1">
          {WORKSPACES.map(({ key, label }) => (
            <button
              key={key}
              type="button"
              role="tab"
              aria-selected={key === current}
              className={`rounded px-3 py-1 text-sm ${key === current ? 'bg-background shadow' : 'text-muted-foreground hover:text-foreground'}`}
              onClick={() => choose(key)}
            >
              {label}
            </button>
          ))}
        </div>
      </header>
      <div className="min-h-0 flex-1">
        <active.Screen key={`${current}:${visit}`} />
      </div>
    </div>
  );
}
