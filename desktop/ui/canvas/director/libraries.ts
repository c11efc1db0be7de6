import type { DirectorKind } from './shotNodes';

export interface LibraryKind {
  kind: DirectorKind;
  title: string;
  nameField: string;
  descField: string;
  empty: string;
  add: string;
  colour: string;
  unnamed: string;
  deleteQuestion: string;
  tool: string;
}

export const LIBRARIES: readonly LibraryKind[] = [
  { kind: 'character', title: '角色库', nameField: 'characterName', descField: 'characterDesc', empty: '还没有角色,点击下方添加', add: '添加角色', colour: '#8b5cf6', unnamed: '未命名角色', deleteQuestion: '删除该角色?', tool: '角色' },
  { kind: 'scene', title: '场景库', nameField: 'sceneName', descField: 'sceneDesc', empty: '还没有场景,点击下方添加', add: '添加场景', colour: '#10b981', unnamed: '未命名场景', deleteQuestion: '删除该场景?', tool: '场景' },
  { kind: 'prop', title: '道具库', nameField: 'propName', descField: 'propDesc', empty: '还没有道具,点击下方添加', add: '添加道具', colour: '#14b8a6', unnamed: '未命名道具', deleteQuestion: '删除该道具?', tool: '道具' },
];

/** A rename keeps a non-blank name only. */
export const committedName = (draft: string): string | null => (draft.trim() ? draft.trim() : null);
