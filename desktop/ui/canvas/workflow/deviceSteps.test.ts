import { describe, expect, it } from 'vitest';
import type { CanvasNode, NodeMetadata } from '../documents/types';
import { buildSteps } from './deviceSteps';
import { plan } from './plan';
import type { UnitState } from './reuse';

const node = (id: string, type: string, metadata: NodeMetadata = {}): CanvasNode => ({ id, type, title: id, position: { x: 0, y: 0 }, width: 100, height: 100, metadata });
const link = (from: string, to: string) => ({ id: `${from}>${to}`, fromNodeId: from, toNodeId: to });

// ref image R → config A (image) → image X → config B (video) → video Y → tail frame T; videos Y, Z → merge M
const board = {
  nodes: [
    node('R', 'image', { content: 'r', storageKey: 'file:r' }),
    node('A', 'config', { model: 'ch::img-1', composerContent: 'a cat' }),
    node('X', 'image', { content: 'x' }),
    node('B', 'config', { generationMode: 'video', model: 'vid', seconds: '8', size: '1280x720' }),
    node('Y', 'video', { content: 'y' }),
    node('Z', 'video', { content: 'z', storageKey: 'file:z' }),
    node('T', 'image', { tailframeSourceNodeId: 'Y' }),
    node('M', 'merge', { mergeOrder: ['Z'] }),
  ],
  connections: [link('R', 'A'), link('A', 'X'), link('X', 'B'), link('B', 'Y'), link('Y', 'M'), link('Z', 'M')],
};

const sources = {
  settings: (_: unknown, n: CanvasNode) => ({
    mode: String(n.metadata.generationMode ?? 'image'),
    model: String(n.metadata.model ?? ''),
    prompt: String(n.metadata.composerContent ?? ''),
    seconds: n.metadata.seconds,
    size: n.metadata.size,
  }),
  fileRef: async (n: CanvasNode) => String(n.metadata.storageKey ?? `file:up-${n.id}`),
};

describe('device steps', () => {
  it('chains inputs as steps of this run, else device files', async () => {
    const p = plan(board);
    const states = new Map<string, UnitState>(p.order.map((id) => [id, 'queued']));
    const steps = await buildSteps(p, states, board, sources);
    expect(steps).toEqual([
      { id: 'config:A', type: 'image', model: 'img-1', prompt: 'a cat', params: '{}', inputs: [{ file: 'file:r' }], node_id: 'A' },
      { id: 'config:B', type: 'video', model: 'vid', prompt: '', params: JSON.stringify({ seconds: '8', aspect_ratio: '16:9' }), inputs: [{ step: 'config:A', index: 0 }], node_id: 'B' },
      { id: 'merge:M', inputs: [{ file: 'file:z' }, { step: 'config:B', index: 0 }], name: '合并视频.mp4', node_id: 'M' },
      { id: 'tailframe:T', inputs: [{ step: 'config:B', index: 0 }], node_id: 'T' },
    ]);
  });

  it('skipped units are left out and their outputs become files', async () => {
    const p = plan(board);
    const states = new Map<string, UnitState>(p.order.map((id) => [id, id === 'config:A' ? 'skipped' : 'queued']));
    const steps = await buildSteps(p, states, board, sources);
    expect(steps.map((s) => s.id)).toEqual(['config:B', 'merge:M', 'tailframe:T']);
    expect(steps[0].inputs).toEqual([{ file: 'file:up-X' }]);
  });
});
