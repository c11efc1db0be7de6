import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { BUNDLED_COVERS, EMPLOYEE_BY_OUTPUT, SCENES, TEMPLATES, coverRatio } from './catalogue';
import { filterTemplates, splitSections } from './filter';
import { columnCount, placeInColumns } from './masonry';

describe('template catalogue', () => {
  it('holds 68 templates with unique ids in known scenes', () => {
    expect(TEMPLATES).toHaveLength(68);
    expect(new Set(TEMPLATES.map((t) => t.id)).size).toBe(68);
    for (const t of TEMPLATES) expect(SCENES).toContain(t.scene);
  });

  it('names the employee by output', () => {
    for (const t of TEMPLATES) expect([t.id, t.agentId]).toEqual([t.id, EMPLOYEE_BY_OUTPUT[t.output]]);
  });

  it('puts briefs exactly on image templates, each describing format, reading order, subject and style', () => {
    for (const t of TEMPLATES) {
      expect([t.id, !!t.brief]).toEqual([t.id, t.output === '图片']);
      if (t.brief) for (const part of ['画幅：', '阅读顺序：', '主体：', '风格：']) expect(t.brief).toContain(part);
    }
  });

  it('gives every prompt a 【…】 sample value and summaries only to combos', () => {
    for (const t of TEMPLATES) {
      expect([t.id, /【[^【】]+】/.test(t.prompt)]).toEqual([t.id, true]);
      expect([t.id, !!t.summary]).toEqual([t.id, t.agentId === 'boss']);
    }
  });

  it('bundles the twelve covers it names, and only the video templates carry videos', () => {
    for (const name of BUNDLED_COVERS) {
      expect(TEMPLATES.find((t) => t.id === name)?.cover.image).toBe(`${name}.svg`);
      expect(existsSync(join(import.meta.dirname, 'covers', `${name}.svg`))).toBe(true);
    }
    expect(TEMPLATES.filter((t) => t.cover.image?.endsWith('.svg'))).toHaveLength(12);
    expect(TEMPLATES.filter((t) => t.cover.video).map((t) => t.id)).toEqual(['qw-37', 'qw-40', 'qw-39', 'qw-38']);
    expect(TEMPLATES.filter((t) => !t.cover.image)).toHaveLength(9);
  });
});

describe('template filter', () => {
  it.each([
    ['全部', '', 68],
    ['节日', '', TEMPLATES.filter((t) => t.scene === '节日').length],
    ['全部', ' 图片 ', TEMPLATES.filter((t) => t.output === '图片').length],
    ['全部', 'AMAZON', 1],
    ['促销活动', '海报', 3],
    ['全部', '不存在的东西', 0],
  ])('scene %s, search %j → %i', (scene, search, count) => {
    expect(filterTemplates(TEMPLATES, scene, search)).toHaveLength(count);
  });

  it('searching "图片" finds image templates across scenes', () => {
    const scenes = new Set(filterTemplates(TEMPLATES, '全部', '图片').map((t) => t.scene));
    expect(scenes.size).toBeGreaterThan(3);
  });

  it('BOSS templates form the combo section', () => {
    const { combos, singles } = splitSections(TEMPLATES);
    expect(combos.map((t) => t.id)).toEqual(['combo-new-product', 'combo-weekend-sale', 'combo-festival', 'combo-weekly-plan']);
    expect(singles).toHaveLength(64);
  });
});

describe('masonry', () => {
  it.each([
    [1280, 4],
    [1279, 3],
    [768, 3],
    [767, 2],
  ])('%i px → %i columns', (width, columns) => {
    expect(columnCount(width)).toBe(columns);
  });

  it('places each card into the shortest column', () => {
    const ratios = [1, 0.5, 4 / 3, 2, 1];
    expect(placeInColumns(ratios, 2, (r) => r)).toEqual([[1, 4 / 3, 2], [0.5, 1]]);
    expect(placeInColumns([1, 1, 1], 4, (r) => r).map((c) => c.length)).toEqual([1, 1, 1, 0]);
  });

  it('defaults the cover ratio to 4/3', () => {
    expect(coverRatio(TEMPLATES.find((t) => t.id === 'combo-new-product')!)).toBeCloseTo(4 / 3);
  });
});
