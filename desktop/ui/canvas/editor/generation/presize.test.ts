import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { emptyNodeBox, sizeRatio } from './presize';

describe('size settings as node shapes', () => {
  it.each([
    ['16:9', 16 / 9],
    ['1280x720', 16 / 9],
    ['2048x1152', 16 / 9],
    ['9:16-4k', 9 / 16],
    ['auto', null],
    ['adaptive', null],
    ['', null],
    ['0x100', null],
  ])('%j reads as ratio %s', (size, ratio) => expect(sizeRatio(size)).toBe(ratio));

  const image = { ...makeNode('image', 'i', { x: 0, y: 0 }), width: 340, height: 240 };
  const video = { ...makeNode('video', 'v', { x: 0, y: 0 }), width: 420, height: 236 };

  it.each([
    ['image 16:9 keeps the width', image, '16:9', { position: { x: 0, y: 24.5 }, width: 340, height: 191 }],
    ['image 9:16 keeps the height', image, '9:16', { position: { x: 102.5, y: 0 }, width: 135, height: 240 }],
    ['video 1:1', video, '1:1', { position: { x: 92, y: 0 }, width: 236, height: 236 }],
    ['video 4:1 is still reshaped', video, '4:1', { position: { x: 0, y: 65.5 }, width: 420, height: 105 }],
  ])('%s, around its centre', (_, node, size, box) => expect(emptyNodeBox(node, size)).toEqual(box));

  it.each([
    ['a ratio beyond 4:1', image, '5:1'],
    ['a ratio beyond 1:4', video, '1:5'],
    ['no ratio', image, 'auto'],
    ['a node with content', { ...image, metadata: { ...image.metadata, content: 'data:x' } }, '9:16'],
    ['a type without a size', { ...makeNode('audio', 'a', { x: 0, y: 0 }) }, '16:9'],
    ['the shape it has', { ...video }, '1280x720'],
  ])('%s keeps the box', (_, node, size) => expect(emptyNodeBox(node, size)).toBeNull());
});
