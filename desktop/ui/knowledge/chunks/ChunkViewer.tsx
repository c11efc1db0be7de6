// One file of a library: its source text beside the chunks the device made of it, with
// annotations per chunk.
import { useCallback, useEffect, useRef, useState } from 'react';
import { api } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { failureMessage } from '../common/failure';
import type { KnowledgeFile } from '../common/records';
import { BackLink, Button, ErrorBox } from '../common/ui';
import { ChunkList } from './ChunkList';
import { isParsed, readChunkReply, toggleVisible, visibleChunks, type Chunk, type ChunkFilter } from './chunkView';
import { useSourceText, type SourceState } from './useSourceText';

interface Props {
  libId: string;
  file: KnowledgeFile;
  onBack(): void;
  /** The file table's parse start. */
  onParse(file: KnowledgeFile): Promise<void>;
}

const FILTERS: [ChunkFilter, string][] = [
  ['all', '全部'],
  ['enabled', '已启用'],
  ['disabled', '已禁用'],
];

type Change = { enabled: boolean } | { add_tags: string[] } | { remove_tags: string[] };

function SourcePane({ source }: { source: SourceState }) {
  return (
    <section className="flex min-h-0 min-w-0 flex-1 flex-col gap-2 border-r border-border p-4" data-testid="chunk-source">
      <div>
        <h3 className="text-sm font-semibold">原始文档</h3>
        <p className="text-xs text-muted-foreground">上传的原文内容</p>
      </div>
      {source.kind === 'none' && <p className="text-sm text-muted-foreground">此文件格式暂不支持原文文本预览；右侧仍会显示解析后实际入库的切片。</p>}
      {source.kind === 'loading' && <p className="text-sm text-muted-foreground">正在读取原文…</p>}
      {source.kind === 'failed' && <ErrorBox>{source.message}</ErrorBox>}
      {source.kind === 'text' &&
        (source.text ? (
          <pre className="min-h-0 flex-1 overflow-auto whitespace-pre-wrap break-words rounded-md bg-muted p-3 text-xs">{source.text}</pre>
        ) : (
          <p className="text-sm text-muted-foreground">文件内容为空</p>
        ))}
    </section>
  );
}

export function ChunkViewer({ libId, file, onBack, onParse }: Props) {
  const source = useSourceText(file);
  const [status, setStatus] = useState('');
  const [chunks, setChunks] = useState<Chunk[]>([]);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState('');
  const [filter, setFilter] = useState<ChunkFilter>('all');
  const [search, setSearch] = useState('');
  const [full, setFull] = useState(true);
  const [selected, setSelected] = useState<Set<number>>(new Set());
  const [busy, setBusy] = useState(false);
  const writing = useRef(false);

  const read = useCallback(async () => {
    try {
      const reply = readChunkReply(await api.getKnowledgeLibraryFileChunks(libId, file.id));
      setStatus(reply.status);
      setChunks(reply.chunks);
      setError('');
    } catch (failure) {
      setError(failureMessage(failure, '无法读取切片结果'));
    } finally {
      setLoading(false);
    }
  }, [libId, file.id]);

  useEffect(() => {
    void read();
  }, [read]);

  async function write(indexes: number[], change: Change) {
    if (writing.current || !indexes.length) return;
    writing.current = true;
    setBusy(true);
    try {
      await api.updateKnowledgeLibraryChunkAnnotations(libId, file.id, { indexes, ...change });
      setSelected(new Set());
      await read();
    } catch (failure) {
      setError(failureMessage(failure, '更新分段标注失败'));
    } finally {
      writing.current = false;
      setBusy(false);
    }
  }

  async function addTag() {
    const indexes = [...selected];
    const tag = await dialogs.prompt('添加标签');
    if (!tag?.trim()) return;
    await write(indexes, { add_tags: [tag] });
  }

  async function startParse() {
    try {
      await onParse(file);
      await read();
    } catch (failure) {
      setError(failureMessage(failure, '解析失败'));
    }
  }

  const parsed = isParsed(status, chunks);
  const visible = visibleChunks(chunks, filter, search);
  return (
    <div className="flex min-h-0 flex-1 flex-col p-4" data-testid="chunk-viewer">
      <BackLink label="返回文件列表" onClick={onBack} />
      <header className="mb-3 flex items-center gap-3">
        <div className="min-w-0">
          <h2 className="truncate text-base font-semibold">{file.name}</h2>
          <p className="text-xs text-muted-foreground">查看原文与实际用于嵌入、召回的切片内容。</p>
        </div>
        {!loading && (
          <span className="rounded-full bg-accent px-2 py-0.5 text-xs" data-testid="chunk-badge">
            {parsed ? `${chunks.length} 个切片` : '尚未解析'}
          </span>
        )}
      </header>
      <div className="flex min-h-0 flex-1 rounded-lg border border-border">
        <SourcePane source={source} />
        <section className="flex min-h-0 min-w-0 flex-1 flex-col gap-2 p-4">
          <div>
            <h3 className="text-sm font-semibold">切片结果</h3>
            <p className="text-xs text-muted-foreground">实际用于嵌入和召回的文本块</p>
          </div>
          {error && <ErrorBox>{error}</ErrorBox>}
          {loading ? (
            <p className="text-sm text-muted-foreground">正在读取切片…</p>
          ) : !parsed ? (
            <div className="flex flex-col items-center gap-2 py-10 text-center">
              <p className="text-sm font-medium">请先解析此文件</p>
              <p className="text-xs text-muted-foreground">解析成功后，才能查看实际切片并参与知识问答。</p>
              <Button tone="primary" onClick={startParse}>开始解析</Button>
            </div>
          ) : (
            <>
              <div className="flex flex-wrap items-center gap-2">
                <div className="flex rounded-md bg-muted p-0.5" role="group">
                  {FILTERS.map(([value, label]) => (
                    <button key={value} type="button" aria-pressed={filter === value} className={`rounded px-2 py-0.5 text-xs ${filter === value ? 'bg-background shadow' : ''}`} onClick={() => setFilter(value)}>
                      {label}
                    </button>
                  ))}
                </div>
                <input
                  className="min-w-0 flex-1 rounded-md border border-input bg-background px-2 py-1 text-xs outline-none focus:ring-2 focus:ring-ring"
                  placeholder="搜索切片内容"
                  aria-label="搜索切片内容"
                  value={search}
                  onChange={(e) => setSearch(e.target.value)}
                />
                <div className="flex rounded-md bg-muted p-0.5" role="group" aria-label="切片显示方式">
                  {[true, false].map((value) => (
                    <button key={String(value)} type="button" aria-pressed={full === value} className={`rounded px-2 py-0.5 text-xs ${full === value ? 'bg-background shadow' : ''}`} onClick={() => setFull(value)}>
                      {value ? '全文' : '省略'}
                    </button>
                  ))}
                </div>
                <Button className="px-2 py-0.5 text-xs" onClick={() => setSelected(toggleVisible(selected, visible))}>全选</Button>
              </div>
              {selected.size > 0 && (
                <div className="flex items-center gap-2 rounded-md bg-accent px-3 py-1.5 text-xs" data-testid="chunk-bar">
                  <span className="mr-auto">{`已选择 ${selected.size} 段`}</span>
                  <Button className="px-2 py-0.5 text-xs" disabled={busy} onClick={() => write([...selected], { enabled: true })}>启用</Button>
                  <Button className="px-2 py-0.5 text-xs" disabled={busy} onClick={() => write([...selected], { enabled: false })}>禁用</Button>
                  <Button className="px-2 py-0.5 text-xs" disabled={busy} onClick={addTag}>添加标签</Button>
                </div>
              )}
              {visible.length === 0 ? (
                <p className="py-6 text-center text-sm text-muted-foreground">没有匹配的切片</p>
              ) : (
                <ChunkList
                  chunks={visible}
                  full={full}
                  selected={selected}
                  busy={busy}
                  onSelect={(index, on) =>
                    setSelected((current) => {
                      const next = new Set(current);
                      if (on) next.add(index);
                      else next.delete(index);
                      return next;
                    })
                  }
                  onToggle={(chunk) => write([chunk.index], { enabled: !chunk.enabled })}
                  onRemoveTag={(chunk, tag) => write([chunk.index], { remove_tags: [tag] })}
                />
              )}
            </>
          )}
        </section>
      </div>
    </div>
  );
}
