import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../ai/defaults';
import type { AiConfig } from '../ai/types';
import { makeNode } from '../documents/nodeTypes';
import type { CanvasConnection } from '../documents/types';
import { resolutionAfterModelChange } from './resolution';
import { shotVideoPlan } from './shotVideo';

const config: AiConfig = {
  ...defaultConfig(),
  channels: [
    {
      id: 'c',
      name: 'C',
      baseUrl: 'http://127.0.0.1:9',
      apiKey: 'k',
      apiFormat: 'openai',
      models: [
        { name: 'both', capability: 'video', limits: { scenes: ['t2v', 'flf2v'], max_ref: 2 } },
        { name: 'plain', capability: 'video', limits: { scenes: ['t2v'] } },
      ],
    },
  ],
  models: ['c::both', 'c::plain'],
};

const link = (from: string, to: string): CanvasConnection => ({ id: `${from}>${to}`, fromNodeId: from, toNodeId: to });
const cast = [
  makeNode('character', 'lin', { x: 0, y: 0 }, { characterName: '林夏', storageKey: 'file:p1', refImageKeys: ['file:p1', 'file:p2'] }),
  makeNode('scene', 'room', { x: 0, y: 0 }, { sceneName: '客厅', content: 'data:image/png;base64,AA' }),
  makeNode('image', 'pic', { x: 0, y: 0 }, { content: 'https://x/a.png' }),
  makeNode('prop', 'photo', { x: 0, y: 0 }, { propName: '照片', refImageKeys: ['file:p3'] }),
];
const connections = ['lin', 'room', 'pic', 'photo'].map((id) => link(id, 's'));
const shot = (metadata: Record<string, unknown>) => makeNode('shot', 's', { x: 0, y: 0 }, metadata);

describe('shot video plan', () => {
  it('sends both frames as flf2v when the model takes first and last frames', () => {
    const plan = shotVideoPlan(config, shot({ model: 'c::both', shotFirstFrame: 'data:f', shotEndFrame: 'data:l', shotDuration: 8, size: '9:16', vquality: '480p' }), cast, connections);
    expect(plan.images).toEqual(['data:f', 'data:l']);
    expect(plan.config).toMatchObject({ videoScene: 'flf2v', videoSeconds: '8', size: '9:16', vquality: '480p' });
  });

  it('sends only the first frame when the model lacks flf2v', () => {
    const plan = shotVideoPlan(config, shot({ model: 'c::plain', shotFirstFrame: 'data:f', shotEndFrame: 'data:l' }), cast, connections);
    expect(plan.images).toEqual(['data:f']);
    expect(plan.config.videoScene).toBe(config.videoScene);
  });

  it('caps the cast references at the model limit, else 4, and says so', () => {
    const capped = shotVideoPlan(config, shot({ model: 'c::both' }), cast, connections);
    expect(capped.images).toEqual(['file:p1', 'file:p2']);
    expect(capped.warning).toBe('参考图共 5 张超过当前视频模型上限 2 张,已保留前 2 张,丢弃 3 张');
    const fallback = shotVideoPlan(config, shot({ model: 'c::plain' }), cast, connections);
    expect(fallback.images).toEqual(['file:p1', 'file:p2', 'data:image/png;base64,AA', 'https://x/a.png']);
    expect(fallback.prompt.split('\n')[0]).toBe('中景·内景镜头');
  });
});

describe('resolution after a model change', () => {
  it.each([
    ['720p', undefined, '720p'],
    ['1080p', undefined, '720p'],
    ['768P', { resolutions: ['768P', '1080P'], default_resolution: '1080P' }, '768P'],
    ['720p', { resolutions: ['768P', '1080P'], default_resolution: '1080P' }, '1080P'],
    ['720p', { resolutions: ['768P', '1080P'] }, '768P'],
  ])('%s with %j → %s', (current, limits, expected) => expect(resolutionAfterModelChange(current, limits)).toBe(expected));
});
