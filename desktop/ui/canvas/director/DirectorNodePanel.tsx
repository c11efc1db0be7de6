import { useState } from 'react';
import type { CanvasNode, CanvasRecord } from '../documents/types';
import { isMediaContent } from '../editor/nodes/mediaContent';
import { updateNode } from '../editor/state/canvasEdits';
import { panelGuard } from '../settings/SettingsControls';
import type { DirectorKind } from './shotNodes';

interface PanelTexts {
  title: string;
  namePlaceholder: string;
  picture: string;
  group: string;
  desc: string;
}

const TEXTS: Record<DirectorKind, PanelTexts> = {
  character: { title: '角色设定', namePlaceholder: '角色名', picture: '形象图', group: '参考图组(多张 · 三视图等,保持角色不变脸)', desc: '人设 / 外貌描述' },
  scene: { title: '场景设定', namePlaceholder: '场景名,如:老宅客厅', picture: '场景图', group: '参考图组(多张 · 空境等,保持场景不漂移)', desc: '场景描述' },
  prop: { title: '道具设定', namePlaceholder: '道具名,如:旧照片', picture: '道具图', group: '参考图组(多张,保持道具一致)', desc: '道具描述' },
};

const field = 'rounded-md border border-[var(--ic-node-border)] bg-transparent px-2 py-1 text-sm';
const pictureKey = (n: CanvasNode): string => String(n.metadata.storageKey || n.metadata.content || '');

/** The canvas's image nodes that hold a picture, offered by "从画布选图". */
function CanvasPictures({ record, onPick, exclude }: { record: CanvasRecord; onPick(node: CanvasNode): void; exclude: readonly string[] }) {
  const pictures = record.nodes.filter((n) => n.type === 'image' && isMediaContent(n.metadata.content));
  if (!pictures.length) {
    return (
      <p className="text-xs text-[var(--ic-muted)]">
        画布上还没有图片,先生成或上传一张
        <br />
        也可以把图片节点连线到本节点自动设为图片
      </p>
    );
  }
  return (
    <div className="grid grid-cols-4 gap-1">
      {pictures.map((p) => (
        <button key={p.id} type="button" disabled={exclude.includes(pictureKey(p))} className="aspect-square overflow-hidden rounded border border-[var(--ic-node-border)] disabled:opacity-40" onClick={() => onPick(p)}>
          <img src={String(p.metadata.content)} alt={p.title} className="h-full w-full object-cover" />
        </button>
      ))}
    </div>
  );
}

/** "角色设定" / "场景设定" / "道具设定": name, age, main picture, reference group and description. */
export function DirectorNodePanel({ record, node, readOnly, onClose }: { record: CanvasRecord; node: CanvasNode; readOnly: boolean; onClose(): void }) {
  const kind = node.type as DirectorKind;
  const texts = TEXTS[kind];
  const [picking, setPicking] = useState<'main' | 'group' | null>(null);
  const m = node.metadata;
  const content = typeof m.content === 'string' ? m.content : '';
  const group = Array.isArray(m.refImageKeys) ? m.refImageKeys.filter((k): k is string => typeof k === 'string') : [];
  const write = (patch: Record<string, unknown>) => {
    if (!readOnly) updateNode(record.id, node.id, (n) => ({ ...n, metadata: { ...n.metadata, ...patch } }));
  };
  const pick = (picture: CanvasNode) => {
    const p = picture.metadata;
    if (picking === 'main') write({ content: p.content, storageKey: p.storageKey, mimeType: p.mimeType });
    else write({ refImageKeys: [...group, pictureKey(picture)] });
    setPicking(null);
  };
  return (
    <aside
      {...panelGuard}
      data-testid="director-node-panel"
      data-canvas-shortcuts-ignore=""
      className="absolute right-3 top-24 z-20 flex max-h-[70%] w-80 flex-col gap-3 overflow-y-auto rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg"
    >
      <header className="flex items-center">
        <span className="font-semibold">{texts.title}</span>
        <span className="flex-1" />
        <button type="button" aria-label="关闭" onClick={onClose}>
          ×
        </button>
      </header>
      <input className={field} placeholder={texts.namePlaceholder} disabled={readOnly} value={String(m[`${kind}Name`] ?? '')} onChange={(e) => write({ [`${kind}Name`]: e.target.value })} />
      {kind === 'character' && <input className={field} placeholder="如 25" disabled={readOnly} value={String(m.characterAge ?? '')} onChange={(e) => write({ characterAge: e.target.value })} />}
      <section className="flex flex-col gap-1 text-xs">
        <span className="text-[var(--ic-muted)]">{texts.picture}</span>
        {isMediaContent(content) && <img src={content} alt={texts.picture} className="max-h-40 rounded object-contain" />}
        {!readOnly && (
          <span className="flex gap-2">
            <button type="button" onClick={() => setPicking(picking === 'main' ? null : 'main')}>
              {content ? '换图' : '从画布选图'}
            </button>
            {content && (
              <button type="button" onClick={() => write({ content: '', storageKey: undefined, mimeType: undefined })}>
                清除
              </button>
            )}
          </span>
        )}
      </section>
      <section className="flex flex-col gap-1 text-xs">
        <span className="text-[var(--ic-muted)]">{texts.group}</span>
        <div className="flex flex-wrap gap-1">
          {group.map((key) => (
            <span key={key} className="flex items-center gap-1 rounded border border-[var(--ic-node-border)] px-1">
              {key.startsWith('file:') ? key.slice(5, 13) : '参考图'}
              {!readOnly && (
                <button type="button" aria-label="移除参考图" title="移除参考图" onClick={() => write({ refImageKeys: group.filter((k) => k !== key) })}>
                  ×
                </button>
              )}
            </span>
          ))}
        </div>
        <span className="text-[var(--ic-muted)]">加多张(如三视图/空境),整组作为参考图喂给生成</span>
        {!readOnly && (
          <button type="button" className="self-start" onClick={() => setPicking(picking === 'group' ? null : 'group')}>
            从画布选图
          </button>
        )}
      </section>
      {picking && <CanvasPictures record={record} onPick={pick} exclude={picking === 'group' ? group : []} />}
      <textarea className={field} rows={4} placeholder={texts.desc} disabled={readOnly} value={String(m[`${kind}Desc`] ?? '')} onChange={(e) => write({ [`${kind}Desc`]: e.target.value })} />
    </aside>
  );
}
