// Running a query against a library with one-off parameters; nothing here is saved.
import { useState } from 'react';
import { api } from '../../shell/api';
import { failureMessage } from '../common/failure';
import { readList } from '../common/records';
import { Button, ErrorBox } from '../common/ui';
import { similarityPercent } from './settingsForm';

interface Hit {
  id?: string;
  title?: string;
  content?: string;
  similarity?: number;
  source_path?: string;
}

const LIMITS = [3, 5, 10, 15, 20];

export function RetrievalTest({ libId }: { libId: string }) {
  const [query, setQuery] = useState('');
  const [threshold, setThreshold] = useState(0.2);
  const [limit, setLimit] = useState(10);
  const [hits, setHits] = useState<Hit[] | null>(null);
  const [running, setRunning] = useState(false);
  const [error, setError] = useState('');
  const canRun = !running && !!query.trim();

  async function run() {
    if (!canRun) return;
    setRunning(true);
    try {
      setHits(readList<Hit>(await api.searchKnowledgeLibrary(libId, query.trim(), limit, threshold), 'hits', 'results', 'items'));
      setError('');
    } catch (failure) {
      setError(failureMessage(failure, '检索失败'));
    } finally {
      setRunning(false);
    }
  }

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto p-5" data-testid="knowledge-test">
      <header>
        <h2 className="text-base font-semibold">知识检索测试</h2>
        <p className="text-xs text-muted-foreground">完成召回测试，确认当前知识库能正确返回文本块。这里的参数仅用于本次测试，不会自动保存到配置。</p>
      </header>
      <section className="flex flex-col gap-3 rounded-lg border border-border p-4">
        <h3 className="text-sm font-semibold">测试设置</h3>
        <label className="flex flex-col gap-1 text-sm">
          <span className="text-muted-foreground">检索词</span>
          <input
            className="rounded-md border border-input bg-background px-3 py-1.5 text-sm outline-none focus:ring-2 focus:ring-ring"
            placeholder="输入要验证的问题或关键词"
            value={query}
            onChange={(e) => setQuery(e.target.value)}
            onKeyDown={(e) => e.key === 'Enter' && !e.nativeEvent.isComposing && void run()}
          />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          <span className="text-muted-foreground">{`相似度阈值 ${threshold.toFixed(2)}`}</span>
          <input type="range" min={0} max={1} step={0.05} value={threshold} onChange={(e) => setThreshold(e.target.valueAsNumber)} />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          <span className="text-muted-foreground">返回条数</span>
          <select
            className="w-32 rounded-md border border-input bg-background px-2 py-1.5 text-sm"
            value={limit}
            onChange={(e) => setLimit(Number(e.target.value))}
          >
            {LIMITS.map((n) => (
              <option key={n} value={n}>{`前 ${n} 条`}</option>
            ))}
          </select>
        </label>
        <div>
          <Button tone="primary" disabled={!canRun} onClick={run}>
            {running ? '检索中' : '运行测试'}
          </Button>
        </div>
      </section>
      <section className="flex flex-col gap-3">
        <h3 className="text-sm font-semibold">
          测试结果 <span className="font-normal text-muted-foreground">{`共 ${hits?.length ?? 0}`}</span>
        </h3>
        {error && <ErrorBox>{error}</ErrorBox>}
        {hits === null ? (
          <p className="text-sm text-muted-foreground">尚未运行测试，结果会显示在这里</p>
        ) : hits.length === 0 ? (
          <p className="text-sm text-muted-foreground">没有符合当前阈值的文本块</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {hits.map((hit, index) => (
              <li key={hit.id ?? index} data-testid="knowledge-hit" className="rounded-lg border border-border p-3">
                <div className="flex items-center gap-2">
                  <span className="mr-auto truncate text-sm font-medium">{hit.title || '未命名文件'}</span>
                  <span className="text-xs font-semibold text-primary">{similarityPercent(hit.similarity)}</span>
                </div>
                <p className="mt-1 whitespace-pre-wrap text-sm">{hit.content}</p>
                {hit.source_path && <p className="mt-1 text-xs text-muted-foreground">{hit.source_path}</p>}
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}
