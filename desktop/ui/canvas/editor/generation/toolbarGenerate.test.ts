import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { selfGenerationMark, storedPrompt } from './toolbarGenerate';

const image = (metadata: Record<string, unknown>) => makeNode('image', 'i', { x: 0, y: 0 }, metadata);

describe('the tool bar run of a node on its own', () => {
  it.each([
    ['content from nowhere is marked', { content: 'data:x' }, { prompt: '', paramsOverride: {} }],
    ['no content stays unmarked', { content: '' }, null],
    ['its own generation stays', { content: 'data:x', generation: { prompt: '猫' } }, null],
    ['a batch child from a source stays', { content: 'data:x', sourceNodeId: 's' }, null],
  ])('%s', (_, metadata, generation) => {
    const mark = selfGenerationMark(image(metadata));
    expect(mark?.generation ?? null).toEqual(generation);
    if (mark) expect(mark.content).toBe('data:x');
  });

  it.each([
    [{ generation: { prompt: '狗' }, prompt: '猫' }, '狗'],
    [{ generation: { prompt: '  ' }, prompt: '猫' }, '猫'],
    [{}, ''],
  ])('runs with the bar prompt, else the result prompt: %j', (metadata, prompt) => expect(storedPrompt(image(metadata))).toBe(prompt));
});
