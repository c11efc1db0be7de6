// The relation drawing: nodes on an ellipse round the first one, curved labelled edges.
import { RELATION, relationEdgePaths, relationNodePlaces } from './geometry';
import type { VisualSpec } from './spec';
import { tone } from './tones';

type RelationSpec = Extract<VisualSpec, { type: 'relation' }>;

function groupTones(spec: RelationSpec): { nodeTone: number[]; groups: string[] } {
  const groups: string[] = [];
  const nodeTone = spec.nodes.map((node, index) => {
    if (!node.group) return index;
    if (!groups.includes(node.group)) groups.push(node.group);
    return groups.indexOf(node.group);
  });
  return { nodeTone, groups };
}

function EdgeList({ spec, hidden }: { spec: RelationSpec; hidden: boolean }) {
  return (
    <ul className={hidden ? 'sr-only' : 'space-y-1 text-sm'} data-testid="relation-edges">
      {spec.edges.map((edge, index) => (
        <li key={index}>
          {edge.from} {edge.both ? '⇄' : '→'} {edge.to}
          {edge.label && ` ${edge.label}`}
        </li>
      ))}
    </ul>
  );
}

export function Relation({ spec, narrow }: { spec: RelationSpec; narrow: boolean }) {
  const { nodeTone, groups } = groupTones(spec);
  const legend = groups.length > 0 && (
    <div className="mt-2 flex flex-wrap gap-3 text-xs">
      <span className="text-zinc-500 dark:text-zinc-400">图例</span>
      {groups.map((group, index) => (
        <span key={group} className="flex items-center gap-1">
          <span className={`h-2.5 w-2.5 rounded-full ${tone(index).dot}`} />
          {group}
        </span>
      ))}
    </div>
  );
  if (narrow) {
    return (
      <div className="space-y-2">
        <div className="grid grid-cols-2 gap-2 text-sm">
          {spec.nodes.map((node, index) => (
            <div key={index} className={`rounded border p-2 ${tone(nodeTone[index]!).tile} ${index === 0 ? 'col-span-2' : ''}`}>
              {index === 0 && <div className="text-xs text-zinc-500 dark:text-zinc-400">角色</div>}
              <div className={`font-medium ${tone(nodeTone[index]!).heading}`}>{node.label}</div>
              {node.desc && <div className="text-xs text-zinc-600 dark:text-zinc-400">{node.desc}</div>}
            </div>
          ))}
        </div>
        <EdgeList spec={spec} hidden={false} />
        {legend}
      </div>
    );
  }
  const places = relationNodePlaces(spec.nodes.length);
  const paths = relationEdgePaths(spec.nodes.map((node) => node.label), spec.edges);
  const { boxWidth: w, boxHeight: h } = RELATION;
  return (
    <div>
      <svg viewBox={`0 0 ${RELATION.width} ${RELATION.height}`} className="w-full" aria-hidden>
        <defs>
          <marker id="relation-arrow" viewBox="0 0 10 10" refX="9" refY="5" markerWidth="7" markerHeight="7" orient="auto-start-reverse">
            <path d="M0,0 L10,5 L0,10 z" className="fill-zinc-400" />
          </marker>
        </defs>
        {paths.map((path, index) => (
          <g key={index}>
            <path
              d={`M${path.start.x},${path.start.y} Q${path.control.x},${path.control.y} ${path.end.x},${path.end.y}`}
              fill="none"
              className="stroke-zinc-400"
              strokeWidth="1.5"
              markerEnd="url(#relation-arrow)"
              markerStart={path.both ? 'url(#relation-arrow)' : undefined}
            />
            {spec.edges[index]!.label && (
              <text x={path.label.x} y={path.label.y} textAnchor="middle" dominantBaseline="middle" fontSize="11" fill="#3f3f46" paintOrder="stroke" stroke="#ffffff" strokeWidth="3">
                {spec.edges[index]!.label}
              </text>
            )}
          </g>
        ))}
        {spec.nodes.map((node, index) => {
          const place = places[index]!;
          const colour = tone(nodeTone[index]!).stroke;
          return (
            <g key={index}>
              <rect x={place.x - w / 2} y={place.y - h / 2} width={w} height={h} rx="8" fill="white" stroke={colour} strokeWidth="1.5" />
              {index === 0 && <rect x={place.x - w / 2 + 4} y={place.y - h / 2 + 4} width={w - 8} height={h - 8} rx="5" fill="none" stroke={colour} strokeWidth="1.5" />}
              <text x={place.x} y={place.y} textAnchor="middle" dominantBaseline="middle" fontSize="13" fill="#18181b">
                {node.label}
              </text>
            </g>
          );
        })}
      </svg>
      <EdgeList spec={spec} hidden />
      {legend}
    </div>
  );
}
