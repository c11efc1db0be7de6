import { describe, expect, it } from 'vitest';
import type { Asset } from '../../assets/types';
import type { CanvasNode } from '../../documents/types';
import { allChosen, outlineNodes, outlineRow, toggled } from './outline';
import { groupOf, panelAssets, panelTags, TAG_LIMIT, uploadableKind } from './panelAssets';

const node = (id: string, type: string, title = '', metadata: CanvasNode['metadata'] = {}): CanvasNode => ({
  id,
  type,
  title,
  position: { x: 0, y: 0 },
  width: 100,
  height: 100,
  metadata,
});

const nodes = [
  node('a', 'image', '海报', { content: 'data:image/png;base64,AAA', status: 'success' }),
  node('b', 'text', '', { content: '', prompt: 'A Red Fox' }),
  node('c', 'config', '', { status: 'loading' }),
  node('d', 'plugin-x', '', { status: 'error' }),
];

describe('outline', () => {
  it.each([
    ['all', '', ['a', 'b', 'c', 'd']],
    ['image', '', ['a']],
    ['config', '', ['c']],
    ['all', 'red fox', ['b']],
    ['all', '海', ['a']],
    ['text', '海', []],
  ] as const)('filter %s / search %j', (filter, query, ids) => {
    expect(outlineNodes(nodes, filter, query).map((n) => n.id)).toEqual(ids);
  });

  it('rows show title, preview, picture and status colour', () => {
    expect(nodes.map(outlineRow)).toEqual([
      { id: 'a', title: '海报', preview: '图片', picture: 'data:image/png;base64,AAA', statusColour: '#22c55e' },
      { id: 'b', title: '文本', preview: 'A Red Fox', picture: undefined, statusColour: undefined },
      { id: 'c', title: '配置', preview: '配置', picture: undefined, statusColour: '#f59e0b' },
      { id: 'd', title: '未命名节点', preview: '', picture: undefined, statusColour: '#ef4444' },
    ]);
  });

  it('device pictures are not drawn inline', () => {
    expect(outlineRow(node('e', 'image', '', { content: 'https://device/file' })).picture).toBeUndefined();
  });

  it('multi-select toggles and knows when every listed node is chosen', () => {
    let chosen = toggled(new Set(), 'a');
    chosen = toggled(chosen, 'b');
    expect(allChosen(nodes.slice(0, 2), chosen)).toBe(true);
    chosen = toggled(chosen, 'a');
    expect([...chosen]).toEqual(['b']);
    expect(allChosen([], chosen)).toBe(false);
  });
});

const asset = (id: string, kind: Asset['kind'], title: string, tags: string[]): Asset => ({
  id,
  kind,
  title,
  tags,
  coverUrl: '',
  source: '',
  createdAt: '',
  updatedAt: '',
  data: {},
});

describe('panel assets', () => {
  const assets = [asset('1', 'image', 'Sunset', ['风景', '暖色']), asset('2', 'text', '开场白', ['文案']), asset('3', 'video', '海浪', ['风景'])];

  it.each([
    [null, '', ['1', '2', '3']],
    ['风景', '', ['1', '3']],
    [null, 'sun', ['1']],
    [null, '文案', ['2']],
    ['文案', 'sun', []],
  ] as const)('tag %s / search %j', (tag, query, ids) => {
    expect(panelAssets(assets, tag, query).map((a) => a.id)).toEqual(ids);
  });

  it('lists each tag once, at most twenty', () => {
    expect(panelTags(assets)).toEqual(['风景', '暖色', '文案']);
    const many = Array.from({ length: 30 }, (_, i) => asset(String(i), 'text', 't', [`t${i}`]));
    expect(panelTags(many)).toHaveLength(TAG_LIMIT);
  });

  it('groups by kind and accepts only image and video files', () => {
    expect(groupOf(assets, 'video').map((a) => a.id)).toEqual(['3']);
    expect([{ type: 'image/png' }, { type: 'video/mp4' }, { type: 'audio/mpeg' }, { type: '' }].map(uploadableKind)).toEqual(['image', 'video', null, null]);
  });
});
