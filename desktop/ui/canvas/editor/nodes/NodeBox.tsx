import { memo, useState } from 'react';
import { nodeTypeDefinition } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { committedTitle, isMediaContent, referrerPolicyFor, runStateText, TITLE_LIMIT, UNTITLED_NODE } from './mediaContent';
import { NodeBody } from './NodeBody';

export interface NodeBoxProps {
  node: CanvasNode;
  selected: boolean;
  connecting: boolean;
  highlighted: boolean;
  memberCount: number;
  showImageInfo: boolean;
  readOnly: boolean;
  /** Zoomed far out: a plain frame (pictures kept), since no text is readable there. */
  far: boolean;
  onRename(id: string, title: string): void;
  onRetry?: (id: string) => void;
  onGenerate?: (id: string) => void;
}

/** Result types whose error body offers "重试". */
const RETRYABLE = new Set(['image', 'video', 'audio', 'text']);

const hasSourceHandle = (node: CanvasNode) =>
  !(node.type === 'config' && node.metadata.generationMode !== 'video') && nodeTypeDefinition(node.type).hasSourceHandle !== false;

function TitleBar({ node, readOnly, onRename }: { node: CanvasNode; readOnly: boolean; onRename(title: string): void }) {
  const [draft, setDraft] = useState<string | null>(null);
  if (draft !== null) {
    return (
      <input
        autoFocus
        className="node-title absolute -top-7 left-0 w-48 rounded border border-[var(--ic-primary)] bg-[var(--ic-node-fill)] px-1 text-xs"
        value={draft}
        maxLength={TITLE_LIMIT}
        data-canvas-shortcuts-ignore=""
        onPointerDown={(e) => e.stopPropagation()}
        onChange={(e) => setDraft(e.target.value)}
        onBlur={() => {
          onRename(committedTitle(draft, node.title));
          setDraft(null);
        }}
        onKeyDown={(e) => {
          if (e.nativeEvent.isComposing) return;
          if (e.key === 'Enter') e.currentTarget.blur();
          if (e.key === 'Escape') setDraft(null);
        }}
      />
    );
  }
  return (
    <button
      type="button"
      className="node-title absolute -top-7 left-0 max-w-full truncate rounded px-1 text-xs text-[var(--ic-muted)]"
      title="双击修改节点名称"
      onDoubleClick={(e) => {
        e.stopPropagation();
        if (!readOnly) setDraft(node.title);
      }}
    >
      {node.title || UNTITLED_NODE}
    </button>
  );
}

function Badges({ node }: { node: CanvasNode }) {
  const runState = runStateText(node.metadata.runState);
  const badges = [node.metadata.workflowParam ? '入参' : null, node.metadata.workflowOutput ? '输出' : null, runState].filter(Boolean);
  if (badges.length === 0) return null;
  return (
    <div className="absolute -top-6 right-0 flex gap-1">
      {badges.map((badge) => (
        <span key={badge} className="rounded bg-[var(--ic-primary)] px-1.5 text-[11px] text-white">
          {badge}
        </span>
      ))}
    </div>
  );
}

function FarNode({ node, selected }: { node: CanvasNode; selected: boolean }) {
  const { content } = node.metadata;
  const group = node.type === 'group';
  return (
    <div
      data-node-id={node.id}
      data-node-type={node.type}
      data-selected={selected || undefined}
      className={`absolute overflow-hidden ${group ? 'border-2 border-dashed bg-[var(--ic-group-fill)]' : 'border bg-[var(--ic-node-fill)]'} ${selected ? 'border-[var(--ic-primary)]' : 'border-[var(--ic-node-border)]'}`}
      style={{ transform: `translate(${node.position.x}px, ${node.position.y}px)`, width: node.width, height: node.height }}
    >
      {node.type === 'image' && isMediaContent(content) && (
        <img src={content} alt="" loading="lazy" decoding="async" draggable={false} referrerPolicy={referrerPolicyFor(content)} className="h-full w-full object-contain" />
      )}
    </div>
  );
}

/** One node: frame, title bar, badges, handles and body. Pointer gestures are the board's. */
export const NodeBox = memo(function NodeBox(props: NodeBoxProps) {
  const { node, selected, connecting, highlighted, readOnly } = props;
  if (props.far) return <FarNode node={node} selected={selected} />;
  const group = node.type === 'group';
  const handles = connecting || selected ? 'opacity-100' : 'opacity-0 group-hover/node:opacity-100';
  return (
    <div
      data-node-id={node.id}
      data-node-type={node.type}
      data-selected={selected || undefined}
      className={`group/node absolute text-[var(--ic-text)] ${group ? 'rounded-xl border-2 border-dashed' : 'rounded-lg border shadow-sm'} ${
        selected ? 'border-[var(--ic-primary)]' : highlighted ? 'border-[var(--ic-primary)]/60' : 'border-[var(--ic-node-border)]'
      } ${group ? 'bg-[var(--ic-group-fill)]' : nodeTypeDefinition(node.type).transparentBackground ? 'bg-transparent' : 'bg-[var(--ic-node-fill)]'}`}
      style={{ transform: `translate(${node.position.x}px, ${node.position.y}px)`, width: node.width, height: node.height }}
    >
      <div className={selected ? '' : 'hidden group-hover/node:block'}>
        <TitleBar node={node} readOnly={readOnly} onRename={(title) => props.onRename(node.id, title)} />
      </div>
      <Badges node={node} />
      <div className="h-full w-full overflow-hidden rounded-[inherit]">
        <NodeBody
          node={node}
          memberCount={props.memberCount}
          showImageInfo={props.showImageInfo}
          readOnly={readOnly}
          onRetry={props.onRetry && RETRYABLE.has(node.type) ? () => props.onRetry!(node.id) : undefined}
          onGenerate={props.onGenerate && (() => props.onGenerate!(node.id))}
        />
      </div>
      {!readOnly && !group && <span data-handle="target" className={`node-handle absolute -left-2 top-1/2 ${handles}`} />}
      {!readOnly && hasSourceHandle(node) && <span data-handle="source" className={`node-handle absolute -right-2 top-1/2 ${handles}`} />}
      {!readOnly && selected &&
        (['nw', 'ne', 'sw', 'se'] as const).map((corner) => <span key={corner} data-resize={corner} className={`node-resize node-resize-${corner}`} />)}
    </div>
  );
});
