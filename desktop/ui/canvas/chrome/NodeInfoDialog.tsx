// "节点信息": the node's facts and its JSON, both shown as plain text.
import { useState } from 'react';
import { Dialog } from 'radix-ui';
import type { CanvasNode } from '../documents/types';
import { nodeInfoRows, nodeJson } from './nodeInfo';

export function NodeInfoDialog({ node, onClose }: { node: CanvasNode; onClose(): void }) {
  const [tab, setTab] = useState<'info' | 'json'>('info');
  return (
    <Dialog.Root open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[80] bg-black/40" />
        <Dialog.Content data-testid="node-info-dialog" className="fixed left-1/2 top-1/2 z-[81] flex max-h-[80vh] w-[min(92vw,560px)] -translate-x-1/2 -translate-y-1/2 flex-col gap-3 rounded-lg border border-border bg-background p-5 text-foreground shadow-2xl">
          <Dialog.Title className="text-base font-semibold">节点信息</Dialog.Title>
          <Dialog.Description className="sr-only">{node.id}</Dialog.Description>
          <div role="tablist" className="flex gap-2 text-sm">
            {(['info', 'json'] as const).map((id) => (
              <button key={id} type="button" role="tab" aria-selected={tab === id} className={`rounded px-3 py-1 ${tab === id ? 'bg-accent' : ''}`} onClick={() => setTab(id)}>
                {id === 'info' ? '信息' : 'JSON'}
              </button>
            ))}
          </div>
          <div className="min-h-0 overflow-auto">
            {tab === 'info' ? (
              <dl className="grid grid-cols-[5rem_1fr] gap-x-3 gap-y-1.5 text-sm">
                {nodeInfoRows(node).map(([label, value]) => (
                  <div key={label} className="contents">
                    <dt className="text-muted-foreground">{label}</dt>
                    <dd className="whitespace-pre-wrap break-all">{value}</dd>
                  </div>
                ))}
              </dl>
            ) : (
              <pre data-testid="node-info-json" className="whitespace-pre-wrap break-all text-xs">
                {nodeJson(node)}
              </pre>
            )}
          </div>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
