// Tree, mind map and fishbone: the title sits inside the drawing.
import type { TreeNode } from './spec';
import { tone } from './tones';

interface TreeProps {
  title: string;
  nodes: TreeNode[];
  narrow: boolean;
}

function NodeBox({ node, index }: { node: TreeNode; index: number }) {
  return (
    <div className={`rounded border p-2 text-sm ${tone(index).tile}`}>
      <div className={`font-medium ${tone(index).heading}`}>{node.label}</div>
      {node.desc && <div className="text-xs text-zinc-600 dark:text-zinc-400">{node.desc}</div>}
      {node.children.length > 0 && (
        <ul className="mt-1 list-disc space-y-0.5 pl-4 text-xs">
          {node.children.map((child, at) => (
            <li key={at}>
              {child.label}
              {child.desc && `（${child.desc}）`}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function TitleBox({ title }: { title: string }) {
  return <div className="rounded-md bg-zinc-800 px-3 py-2 text-center text-sm font-semibold text-white dark:bg-zinc-200 dark:text-zinc-900">{title}</div>;
}

export function Tree({ title, nodes, narrow }: TreeProps) {
  return (
    <div className={`flex gap-3 ${narrow ? 'flex-col' : 'flex-row items-start'}`}>
      <TitleBox title={title} />
      <div className="min-w-0 flex-1 space-y-2 border-l-2 border-zinc-200 pl-3 dark:border-zinc-700">
        {nodes.map((node, index) => (
          <NodeBox key={index} node={node} index={index} />
        ))}
      </div>
    </div>
  );
}

export function MindMap({ title, nodes, narrow }: TreeProps) {
  if (narrow) {
    return (
      <div className="space-y-2">
        <TitleBox title={title} />
        {nodes.map((node, index) => (
          <NodeBox key={index} node={node} index={index} />
        ))}
      </div>
    );
  }
  const rightCount = Math.ceil(nodes.length / 2);
  const side = (list: TreeNode[], offset: number, align: 'left' | 'right') => (
    <div className="flex flex-1 flex-col justify-center gap-2">
      {list.map((node, at) => (
        <div key={at} className={`flex items-center ${align === 'right' ? 'flex-row' : 'flex-row-reverse'}`}>
          <span aria-hidden className="h-px w-4 shrink-0 bg-zinc-300 dark:bg-zinc-600" />
          <div className="min-w-0 flex-1">
            <NodeBox node={node} index={offset + at} />
          </div>
        </div>
      ))}
    </div>
  );
  return (
    <div className="flex items-center gap-0">
      {side(nodes.slice(rightCount), rightCount, 'left')}
      <div className="mx-1 shrink-0">
        <TitleBox title={title} />
      </div>
      {side(nodes.slice(0, rightCount), 0, 'right')}
    </div>
  );
}

export function Fishbone({ title, nodes, narrow }: TreeProps) {
  return (
    <div className="space-y-2">
      <TitleBox title={title} />
      <div className={`relative grid gap-2 ${narrow ? 'grid-cols-1' : 'grid-cols-2'}`}>
        {!narrow && <span aria-hidden className="absolute inset-y-0 left-1/2 w-0.5 -translate-x-1/2 bg-zinc-300 dark:bg-zinc-600" />}
        {nodes.map((node, index) => (
          <div key={index} className={narrow ? '' : index % 2 === 0 ? 'pr-3' : 'pl-3'}>
            <NodeBox node={node} index={index} />
          </div>
        ))}
      </div>
    </div>
  );
}
