import type { CanvasNode } from '../documents/types';
import { directorDesc, directorName } from './shotNodes';

export const NO_TEXT_LINE = '画面中不要出现任何文字、字幕、水印、标题;台词仅用于指导人物口型和表演。';

export interface ShotCast {
  characters: readonly CanvasNode[];
  scenes: readonly CanvasNode[];
  props: readonly CanvasNode[];
}

const str = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');
const named = (node: CanvasNode): string => directorName(node).trim() || '未命名';
const described = (parts: string[]): string => parts.filter((p) => p !== '').join(',') || '见参考图';

/** The video prompt of a shot, assembled from its settings and connected nodes. */
export function assembleShotPrompt(shot: CanvasNode, cast: ShotCast, extra = ''): string {
  const m = shot.metadata;
  const scene = cast.scenes[0];
  const dialogue = str(m.shotDialogue);
  return [
    `${str(m.shotType) || '中景'}·${str(m.shotScene) || '内景'}镜头`,
    scene ? `场景「${named(scene)}」:${described([directorDesc(scene).trim()])}` : '',
    ...cast.characters.map((c) => `角色「${named(c)}」:${described([String(c.metadata.characterAge ?? '').trim(), directorDesc(c).trim()])}`),
    ...cast.props.map((p) => `道具「${named(p)}」:${described([directorDesc(p).trim()])}`),
    dialogue ? `画面/台词:${dialogue}` : '',
    extra.trim(),
    NO_TEXT_LINE,
  ]
    .filter((line) => line !== '')
    .join('\n');
}
