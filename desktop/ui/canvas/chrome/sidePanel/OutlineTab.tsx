// "画布": the canvas's nodes, filtered and searched; a click focuses one, "选择" exports several.
import { useState } from 'react';
import { notices } from '../../../shell/state';
import { saveFileAs } from '../../../shared/files/saveFile';
import { buildElementArchive } from '../../documents/archive';
import { deviceArchiveSource } from '../../documents/archiveActions';
import { elementArchiveName } from '../../documents/archivePaths';
import type { CanvasNode } from '../../documents/types';
import { useChromeStore } from '../chromeStore';
import { allChosen, OUTLINE_FILTERS, outlineNodes, outlineRow, toggled, type OutlineFilter } from './outline';
import { VirtualRows } from './VirtualRows';

const chip = (on: boolean) => `rounded px-1.5 py-0.5 text-xs ${on ? 'bg-[var(--ic-primary)] text-white' : 'hover:bg-[var(--ic-hover)]'}`;

async function exportElements(nodes: CanvasNode[]) {
  notices.info('正在导出选中元素…');
  try {
    const archive = await buildElementArchive(nodes, deviceArchiveSource);
    if (await saveFileAs(archive, elementArchiveName(nodes.length))) notices.success(`已导出 ${nodes.length} 个元素`);
  } catch {
    notices.error('导出失败，请重试');
  }
}

export function OutlineTab({ nodes, focus }: { nodes: CanvasNode[]; focus(node: CanvasNode): void }) {
  const [filter, setFilter] = useState<OutlineFilter>('all');
  const [query, setQuery] = useState('');
  const [choosing, setChoosing] = useState(false);
  const [chosen, setChosen] = useState<Set<string>>(new Set());
  const listed = outlineNodes(nodes, filter, query);
  const everyOne = allChosen(listed, chosen);
  const picked = nodes.filter((node) => chosen.has(node.id));

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-2">
      <div className="flex items-center justify-between text-sm">
        <span className="font-medium">
          画布元素 <span className="text-[var(--ic-muted)]">{listed.length}</span>
        </span>
        <button type="button" aria-pressed={choosing} className={chip(choosing)} onClick={() => (setChoosing(!choosing), setChosen(new Set()))}>
          选择
        </button>
      </div>
      <div className="flex flex-wrap gap-1">
        {OUTLINE_FILTERS.map((f) => (
          <button key={f.value} type="button" aria-pressed={filter === f.value} className={chip(filter === f.value)} onClick={() => setFilter(f.value)}>
            {f.label}
          </button>
        ))}
      </div>
      <input className="rounded border border-[var(--ic-node-border)] bg-transparent px-2 py-1 text-sm" placeholder="搜索节点" value={query} onChange={(e) => setQuery(e.target.value)} />
      {choosing && (
        <div className="flex items-center gap-2 text-xs">
          <button type="button" className={chip(false)} onClick={() => setChosen(everyOne ? new Set() : new Set(listed.map((n) => n.id)))}>
            {everyOne ? '取消全选' : '全选'}
          </button>
          <span className="text-[var(--ic-muted)]">已选 {chosen.size}</span>
          <button type="button" disabled={!picked.length} className="ml-auto rounded bg-[var(--ic-primary)] px-2 py-0.5 text-white disabled:opacity-50" onClick={() => void exportElements(picked)}>
            导出选中
          </button>
        </div>
      )}
      {listed.length === 0 ? (
        <p className="py-6 text-center text-sm text-[var(--ic-muted)]">画布暂无节点</p>
      ) : (
        <VirtualRows
          items={listed}
          rowHeight={52}
          testId="side-panel-outline"
          render={(node) => {
            const row = outlineRow(node);
            return (
              <div data-testid="outline-row" className="flex h-[48px] items-center gap-2 rounded px-1 hover:bg-[var(--ic-hover)]">
                {choosing && <input type="checkbox" aria-label={row.title} checked={chosen.has(node.id)} onChange={() => setChosen(toggled(chosen, node.id))} />}
                {row.picture ? (
                  <button type="button" title="放大预览" className="shrink-0" onClick={() => useChromeStore.setState({ viewNodeId: node.id })}>
                    <img src={row.picture} alt="" className="h-9 w-9 rounded object-cover" />
                  </button>
                ) : (
                  <span className="flex h-9 w-9 shrink-0 items-center justify-center rounded bg-[var(--ic-hover)] text-xs">{row.title.slice(0, 1)}</span>
                )}
                <button type="button" title="定位到节点" className="min-w-0 flex-1 text-left" onClick={() => focus(node)}>
                  <span className="block truncate text-sm">{row.title}</span>
                  <span className="block truncate text-xs text-[var(--ic-muted)]">{row.preview}</span>
                </button>
                {row.statusColour && <span aria-hidden className="h-2 w-2 shrink-0 rounded-full" style={{ background: row.statusColour }} />}
              </div>
            );
          }}
        />
      )}
    </div>
  );
}
