import { describe, expect, it } from 'vitest';
import { makeNode } from '../../documents/nodeTypes';
import { generationOf } from '../generation/params';
import { canStartConfig, overrideCount, withOverride } from './panelValues';

describe('execution bar overrides', () => {
  it.each([
    [{}, 'size', '16:9', { paramsOverride: { size: '16:9' } }, 1],
    [{ prompt: 'p', paramsOverride: { size: '1:1' } }, 'size', '16:9', { prompt: 'p', paramsOverride: { size: '16:9' } }, 1],
    [{ paramsOverride: { size: '1:1', model: 'm' } }, 'size', '', { paramsOverride: { model: 'm' } }, 1],
    [{ paramsOverride: { quality: 'high' } }, 'model', 'm', { paramsOverride: { quality: 'high', model: 'm' } }, 2],
  ])('%j with %s = "%s" gives %j (%d overridden)', (generation, field, value, expected, count) => {
    const next = withOverride(generation, field, value);
    expect(next).toEqual(expected);
    expect(overrideCount(next)).toBe(count);
  });

  it('reads a generation only when there is an object', () => {
    expect(generationOf({ generation: 'x' })).toEqual({});
    expect(generationOf({ generation: { prompt: 'a' } })).toEqual({ prompt: 'a' });
  });
});

describe('config node start', () => {
  const inputs = {
    none: [],
    picture: [makeNode('image', 'p', { x: 0, y: 0 }, { content: 'data:x' })],
    text: [makeNode('text', 't', { x: 0, y: 0 }, { content: '台词' })],
  };
  it.each([
    ['image', '一只猫', 'none', true],
    ['image', '  ', 'none', false],
    ['image', '', 'picture', true],
    ['video', '', 'text', true],
    ['audio', '', 'picture', false],
    ['audio', '', 'text', true],
    ['text', '', 'none', false],
  ] as const)('%s mode, prompt %j, input %s: %s', (mode, prompt, input, allowed) => expect(canStartConfig(mode, prompt, inputs[input])).toBe(allowed));
});
