// Reading a Markdown storyboard: one section per shot, one "- field: value" line per field.

export type ShotField = 'shotType' | 'shotScene' | 'sceneName' | 'characters' | 'dialogue' | 'subtitle' | 'description';

const ALIASES: Record<ShotField, readonly string[]> = {
  shotType: ['景别', '镜别', '镜头景别', 'shottype', 'shot'],
  shotScene: ['内外景', '内景外景', '内/外景', '内外', '场地', 'intext', 'int/ext'],
  sceneName: ['场景', '地点', 'scene', 'location'],
  characters: ['角色', '人物', '出场角色', '出场人物', 'characters', 'cast'],
  dialogue: ['台词', '对白', '对话', 'dialogue'],
  subtitle: ['字幕', 'subtitle'],
  description: ['画面', '描述', '画面描述', '动作', '内容', 'description'],
};

const FIELD_OF = new Map(Object.entries(ALIASES).flatMap(([field, names]) => names.map((name) => [name, field as ShotField])));

const INTERIOR = new Set(['内景', '内', '室内', 'interior', 'int', 'int.']);
const EXTERIOR = new Set(['外景', '外', '室外', 'exterior', 'ext', 'ext.']);

export function interiorOf(value: string): string {
  const key = value.trim().toLowerCase();
  if (INTERIOR.has(key)) return '内景';
  if (EXTERIOR.has(key)) return '外景';
  return value.trim();
}

export const splitNames = (value: string): string[] => [...new Set(value.split(/[,，、;；/|\s]+/).map((name) => name.trim()).filter(Boolean))];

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
  /** Names in order of first appearance; node keys are "char-n" and "scene-n". */
  characters: string[];
  scenes: string[];
  connections: Array<{ from: string; to: string }>;
}

/** The number of a shot heading (NaN when it has none), or null when the line is no heading. */
export function headingNumber(line: string): number | null {
  const isMarkdownHeading = /^\s*#{1,6}\s*/.test(line);
  const text = line.replace(/^\s*#{1,6}/, '').replace(/\*\*/g, '').trim();
  const named = /^(?:镜头|分镜|镜|shot)\s*#?\s*(\d+)?/i.exec(text);
  if (named) return named[1] ? Number.parseInt(named[1], 10) : Number.NaN;
  const ordinal = /^第\s*(\d+)\s*个?\s*(?:镜头|分镜|镜)/.exec(text);
  if (ordinal) return Number.parseInt(ordinal[1], 10);
  const bare = isMarkdownHeading ? /^(\d+)\s*[、.:：)）]?$/.exec(text) : null;
  return bare ? Number.parseInt(bare[1], 10) : null;
}

const FIELD_LINE = /^\s*(?:[-*+]\s*)?([^:：]+?)\s*[:：]\s*(.*)$/;

export function parseScript(markdown: string): ParsedScript {
  const shots: ScriptShot[] = [];
  for (const line of markdown.replace(/\r\n?/g, '\n').split('\n')) {
    const number = headingNumber(line);
    if (number !== null) {
      shots.push({ key: `shot-${shots.length + 1}`, number: Number.isNaN(number) ? shots.length + 1 : number, characters: [] });
      continue;
    }
    const shot = shots.at(-1);
    const match = shot && FIELD_LINE.exec(line);
    if (!shot || !match) continue;
    const field = FIELD_OF.get(match[1].replace(/\s+/g, '').toLowerCase());
    const value = match[2].trim();
    if (!field || !value) continue;
    if (field === 'characters') shot.characters = [...new Set([...shot.characters, ...splitNames(value)])];
    else if (field === 'shotScene') shot.shotScene = interiorOf(value);
    else shot[field] = value;
  }
  const characters: string[] = [];
  const scenes: string[] = [];
  const connections: ParsedScript['connections'] = [];
  for (const shot of shots) {
    for (const name of shot.characters) {
      if (!characters.includes(name)) characters.push(name);
      connections.push({ from: `char-${characters.indexOf(name) + 1}`, to: shot.key });
    }
    if (shot.sceneName) {
      if (!scenes.includes(shot.sceneName)) scenes.push(shot.sceneName);
      connections.push({ from: `scene-${scenes.indexOf(shot.sceneName) + 1}`, to: shot.key });
    }
  }
  return { shots, characters, scenes, connections };
}

export const importedText = (script: ParsedScript): string =>
  `已导入 ${script.shots.length} 个镜头、${script.characters.length} 个角色、${script.scenes.length} 个场景`;

export const NO_SHOTS_TEXT = '未识别到任何镜头,请检查分镜格式(每个镜头一节:## 镜头 N)';
