// The prompt a shot generates its video from, assembled from the shot and its connected nodes.
import type { CanvasNode } from '../documents/types';

export const NO_TEXT_LINE = '画面中不要出现任何文字、字幕、水印、标题;台词仅用于指导人物口型和表演。';

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '');

/** Connected library nodes in connection order. */
export interface ShotSources {
  scenes: CanvasNode[];
  characters: CanvasNode[];
  props: CanvasNode[];
}

export function shotPrompt(shot: CanvasNode, sources: ShotSources, extra = ''): string {
  const meta = shot.metadata;
  const [scene] = sources.scenes;
  const lines = [
    `${text(meta.shotType) || '中景'}·${text(meta.shotScene) || '内景'}镜头`,
    scene && `场景「${text(scene.metadata.sceneName) || '未命名'}」:${text(scene.metadata.sceneDesc) || '见参考图'}`,
    ...sources.characters.map((c) => {
      const about = [text(c.metadata.characterAge), text(c.metadata.characterDesc)].filter(Boolean).join(',');
      return `角色「${text(c.metadata.characterName) || '未命名'}」:${about || '见参考图'}`;
    }),
    ...sources.props.map((p) => `道具「${text(p.metadata.propName) || '未命名'}」:${text(p.metadata.propDesc) || '见参考图'}`),
    text(meta.shotDialogue) && `画面/台词:${text(meta.shotDialogue)}`,
    extra.trim(),
    NO_TEXT_LINE,
  ];
  return lines.filter(Boolean).join('\n');
}
