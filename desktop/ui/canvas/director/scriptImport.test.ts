import { describe, expect, it } from 'vitest';
import { EXAMPLE_SCRIPT, parseScript, shotHeading } from './scriptImport';

describe('shot headings', () => {
  it.each([
    ['## 镜头 03', 3],
    ['## 第2个镜头', 2],
    ['### 7)', 7],
    ['## Shot', null],
    ['**镜头 5**', 5],
    ['## SHOT #12', 12],
    ['分镜8', 8],
    ['# 4、', 4],
    ['4.', undefined],
    ['# 第一集 · 重逢', undefined],
    ['- 台词: 你好', undefined],
  ])('%j → %j', (line, number) => expect(shotHeading(line)).toBe(number));
});

describe('script parsing', () => {
  it('reads the example: three shots, characters merged by name', () => {
    const script = parseScript(EXAMPLE_SCRIPT);
    expect(script.shots.map((s) => s.number)).toEqual([1, 2, 3]);
    expect(script.characters).toEqual(['林夏', '沈舟']);
    expect(script.scenes).toEqual(['雨夜街口', '老宅客厅']);
    expect(script.shots[2]).toMatchObject({ shotType: '特写', shotScene: '内景', subtitle: '你终于回来了。' });
  });

  it('reads aliases, both colon widths and the name separators alike', () => {
    const script = parseScript('前言: 忽略\n## 镜头 1\n- 角色: 林夏、沈舟\n- 镜别：近景\n## 镜头 2\n* 人物：林夏，沈舟 林夏\n+ Int/Ext: int.\n- 对白:\n- 未知: x\r\nDescription : 门开了');
    expect(script.shots).toEqual([
      { key: 'shot-1', number: 1, characters: ['林夏', '沈舟'], shotType: '近景' },
      { key: 'shot-2', number: 2, characters: ['林夏', '沈舟'], shotScene: '内景', description: '门开了' },
    ]);
    expect(script.characters).toEqual(['林夏', '沈舟']);
  });

  it.each([
    ['室外', '外景'],
    ['EXT', '外景'],
    ['Interior', '内景'],
    ['半室内', '半室内'],
  ])('interior/exterior %j → %j', (value, scene) => {
    expect(parseScript(`## 镜头\n- 内外景: ${value}`).shots[0].shotScene).toBe(scene);
  });

  it('finds no shot in text without headings', () => expect(parseScript('- 景别: 远景').shots).toEqual([]));
});
