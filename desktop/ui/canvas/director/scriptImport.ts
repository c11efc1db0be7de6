/** One shot read from a Markdown storyboard. */
export interface ScriptShot {
  key: string;
  number: number;
  shotType?: string;
  shotScene?: string;
  sceneName?: string;
  characters: string[];
  dialogue?: string;
  subtitle?: string;
  description?: string;
}

export interface ParsedScript {
  shots: ScriptShot[];
  /** Names in order of first appearance. */
  characters: string[];
  scenes: string[];
}

type Field = 'shotType' | 'shotScene' | 'sceneName' | 'characters' | 'dialogue' | 'subtitle' | 'description';

const ALIASES: Record<Field, string[]> = {
  shotType: ['景别', '镜别', '镜头景别', 'shottype', 'shot'],
  shotScene: ['内外景', '内景外景', '内/外景', '内外', '场地', 'intext', 'int/ext'],
  sceneName: ['场景', '地点', 'scene', 'location'],
  characters: ['角色', '人物', '出场角色', '出场人物', 'characters', 'cast'],
  dialogue: ['台词', '对白', '对话', 'dialogue'],
  subtitle: ['字幕', 'subtitle'],
  description: ['画面', '描述', '画面描述', '动作', '内容', 'description'],
};
const FIELD_BY_NAME = new Map<string, Field>(
  (Object.entries(ALIASES) as [Field, string[]][]).flatMap(([field, names]) => names.map((n) => [n, field] as const)),
);

const INTERIOR = new Set(['内景', '内', '室内', 'interior', 'int', 'int.']);
const EXTERIOR = new Set(['外景', '外', '室外', 'exterior', 'ext', 'ext.']);

export const FIELD_NAMES = ['景别', '内外景', '场景', '角色', '台词', '字幕', '画面'];

const SHOT_WORD = /^(?:镜头|分镜|镜|shot)\s*#?\s*(\d+)?/i;
const ORDINAL = /^第\s*(\d+)\s*个?\s*(?:镜头|分镜|镜)/;
const NUMBER_HEADING = /^(\d+)\s*[、.:：)）]?\s*$/;

/** The shot number of a heading line: a number, null for an unnumbered heading, undefined when not a heading. */
export function shotHeading(line: string): number | null | undefined {
  const hashes = /^#{1,6}(?!#)/.exec(line.trim());
  const text = line.trim().replace(/^#{1,6}\s*/, '').replaceAll('**', '').trim();
  const word = SHOT_WORD.exec(text) ?? ORDINAL.exec(text) ?? (hashes ? NUMBER_HEADING.exec(text) : null);
  if (!word) return undefined;
  return word[1] === undefined ? null : Number.parseInt(word[1], 10);
}

const FIELD_LINE = /^\s*(?:[-*+]\s*)?([^:：]+?)\s*[:：]\s*(.*)$/;

function interiorExterior(value: string): string {
  const lower = value.toLowerCase();
  if (INTERIOR.has(lower)) return '内景';
  if (EXTERIOR.has(lower)) return '外景';
  return value;
}

const splitNames = (value: string): string[] => [...new Set(value.split(/[,，、;；/|\s]+/).map((n) => n.trim()).filter((n) => n !== ''))];

/** A line naming a known field is never a heading, even when it begins with a shot word (镜别: …). */
function fieldOf(line: string): { field: Field; value: string } | undefined {
  const match = FIELD_LINE.exec(line);
  const field = match && FIELD_BY_NAME.get(match[1].replace(/\s+/g, '').toLowerCase());
  return field ? { field, value: match[2].trim() } : undefined;
}

const isFieldLine = (line: string): boolean => fieldOf(line) !== undefined;

function applyField(shot: ScriptShot, line: string): void {
  const { field, value } = fieldOf(line) ?? { value: '' };
  if (!field || value === '') return;
  if (field === 'characters') shot.characters = splitNames(value);
  else if (field === 'shotScene') shot.shotScene = interiorExterior(value);
  else shot[field] = value;
}

/** Reads a Markdown storyboard: one section per shot, one `- field: value` per line. */
export function parseScript(markdown: string): ParsedScript {
  const shots: ScriptShot[] = [];
  for (const line of markdown.replace(/\r\n?/g, '\n').split('\n')) {
    const number = isFieldLine(line) ? undefined : shotHeading(line);
    if (number !== undefined) {
      shots.push({ key: `shot-${shots.length + 1}`, number: number ?? shots.length + 1, characters: [] });
    } else if (shots.length) {
      applyField(shots[shots.length - 1], line);
    }
  }
  const characters = [...new Set(shots.flatMap((s) => s.characters))];
  const scenes = [...new Set(shots.flatMap((s) => (s.sceneName ? [s.sceneName] : [])))];
  return { shots, characters, scenes };
}

export const EXAMPLE_SCRIPT = `# 第一集 · 重逢

## 镜头 1
- 景别: 远景
- 内外景: 外景
- 场景: 雨夜街口
- 角色: 林夏
- 画面: 雨夜,林夏撑伞站在街口,霓虹倒映在积水里
- 台词: 无

## 镜头 2
- 景别: 中景
- 内外景: 内景
- 场景: 老宅客厅
- 角色: 林夏、沈舟
- 画面: 沈舟推门而入,两人隔着客厅对望
- 台词: 沈舟:好久不见。

## 镜头 3
- 景别: 特写
- 内外景: 内景
- 场景: 老宅客厅
- 角色: 林夏
- 画面: 林夏眼眶泛红,嘴角却带着笑
- 台词: 林夏:你终于回来了。
- 字幕: 你终于回来了。
`;
