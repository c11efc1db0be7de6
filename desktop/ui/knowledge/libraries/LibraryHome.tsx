// The library home: every knowledge library as a card, a name search and creation.
import { useQuery, useQueryClient } from '@tanstack/react-query';
import { Book, Boxes, Database, FileCode, KeyRound, Plus, ShieldCheck } from 'lucide-react';
import { useRef, useState } from 'react';
import { api, queries } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { failureMessage } from '../common/failure';
import { readList, type KnowledgeLibrary } from '../common/records';
import { Button, EmptyState, IconButton, localDate } from '../common/ui';

export type HomeLink = 'grants' | 'models' | 'sources' | 'docs' | 'keys';

const LINKS: { link: HomeLink; label: string; Icon: typeof Book }[] = [
  { link: 'grants', label: '应用授权', Icon: ShieldCheck },
  { link: 'models', label: '模型供应商', Icon: Boxes },
  { link: 'sources', label: '数据源', Icon: Database },
  { link: 'docs', label: 'API 文档', Icon: FileCode },
  { link: 'keys', label: '获取 Key', Icon: KeyRound },
];

interface Props {
  onOpen(library: KnowledgeLibrary): void;
  onLink(link: HomeLink): void;
}

export function LibraryHome({ onOpen, onLink }: Props) {
  const client = useQueryClient();
  const { data } = useQuery(queries.knowledgeLibraries());
  const libraries = readList<KnowledgeLibrary>(data, 'libraries', 'items');
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  const running = useRef(false);
  const needle = search.trim().toLowerCase();
  const shown = needle ? libraries.filter((lib) => (lib.name ?? '').toLowerCase().includes(needle)) : libraries;

  async function create() {
    if (running.current) return;
    running.current = true;
    try {
      const name = await dialogs.prompt('创建知识库', '', { placeholder: '知识库名称' });
      if (name === null) return;
      if (!name.trim()) {
        await dialogs.alert('请填写知识库名称', '知识库名称不能为空。');
        return;
      }
      setCreating(true);
      const created = (await api.createKnowledgeLibrary({ name: name.trim() })) as KnowledgeLibrary;
      await client.invalidateQueries({ queryKey: queries.knowledgeLibraries().queryKey });
      if (created?.id) onOpen(created);
    } catch (error) {
      await dialogs.alert('创建知识库失败', failureMessage(error, '创建知识库失败，请稍后重试'));
    } finally {
      running.current = false;
      setCreating(false);
    }
  }

  return (
    <div className="flex h-full flex-col gap-4 overflow-y-auto p-6" data-testid="knowledge-home">
      <header className="flex flex-wrap items-center gap-3">
        <h1 className="text-xl font-semibold">知识库</h1>
        <span className="text-sm text-muted-foreground">{`${libraries.length} 个知识库`}</span>
        <div className="ml-auto flex items-center gap-1">
          {LINKS.map(({ link, label, Icon }) => (
            <IconButton key={link} title={label} aria-label={label} onClick={() => onLink(link)}>
              <Icon size={16} />
            </IconButton>
          ))}
          <input
            className="ml-2 w-48 rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring"
            placeholder="搜索"
            aria-label="搜索"
            value={search}
            onChange={(event) => setSearch(event.target.value)}
          />
          <Button tone="primary" onClick={create} disabled={creating}>
            <Plus size={14} />
            {creating ? '正在创建…' : '创建知识库'}
          </Button>
        </div>
      </header>
      {shown.length === 0 ? (
        needle ? (
          <EmptyState title="没有匹配的知识库" hint="换一个关键词试试" />
        ) : (
          <EmptyState picture title="还没有知识库" hint="创建知识库后，可集中管理和检索资料。" />
        )
      ) : (
        <ul className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(248px, 1fr))' }}>
          {shown.map((lib) => (
            <li key={lib.id}>
              <button
                type="button"
                data-testid="knowledge-card"
                className="flex w-full flex-col gap-1 rounded-lg border border-border bg-card p-4 text-left text-card-foreground hover:border-primary"
                onClick={() => onOpen(lib)}
              >
                <span className="truncate font-medium">{lib.name}</span>
                <span className="text-xs text-muted-foreground">{`${lib.file_count ?? 0} 个文件`}</span>
                <span className="text-xs text-muted-foreground">{localDate(lib.updated_at)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
