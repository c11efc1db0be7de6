import { describe, expect, it } from 'vitest';
import type { CanvasNode } from '../../documents/types';
import { selfPrompt, selfReferences } from './selfPicture';

const node = (id: string, type: string, content?: string): CanvasNode => ({ id, type, title: id, position: { x: 0, y: 0 }, width: 340, height: 240, metadata: content === undefined ? {} : { content } });

describe('a plug-in node generating into itself', () => {
  it.each([
    ['全景图,', '海边', '全景图,海边'],
    [undefined, '海边', '海边'],
    ['全景图,', '   ', ''],
  ])('prefix %j and prompt %j send %j', (prefix, prompt, sent) => expect(selfPrompt(prefix, prompt)).toBe(sent));

  it('takes connected nodes with content of another type, either direction, each once', () => {
    const self = node('self', 'pano', 'file:own');
    const nodes = [self, node('in', 'image', 'https://x/in.png'), node('out', 'image', 'https://x/out.png'), node('empty', 'image', ''), node('twin', 'pano', 'https://x/t.png'), node('far', 'image', 'https://x/far.png')];
    const link = (from: string, to: string) => ({ id: `${from}-${to}`, fromNodeId: from, toNodeId: to });
    const connections = [link('in', 'self'), link('self', 'out'), link('empty', 'self'), link('twin', 'self'), link('in', 'self'), link('far', 'out')];
    expect(selfReferences(self, nodes, connections).map((n) => n.id)).toEqual(['in', 'out']);
  });
});
