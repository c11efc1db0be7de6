import { describe, expect, it } from 'vitest';
import type { CanvasNode } from '../documents/types';
import { cutPrompt, generationStatus } from './generationStatus';
import { createStudioCommandStore, MOST_TASKS, STUDIO_BUSY } from './studioCommands';

const clock = () => {
  let t = Date.parse('2026-01-01T00:00:00Z');
  return () => new Date((t += 1000));
};

describe('studio command store', () => {
  it('shares one nonce, makes tasks only for runs, keeps 30 newest first', () => {
    const store = createStudioCommandStore(clock());
    const first = store.getState().dispatchImage({ prompt: 'a', run: false });
    const second = store.getState().dispatchVideo({ prompt: 'b', run: true });
    expect([first.nonce, first.taskId, second.nonce, second.taskId]).toEqual([1, undefined, 2, 'video-2']);
    expect(store.getState().tasks).toEqual([expect.objectContaining({ id: 'video-2', kind: 'video', status: 'queued', prompt: 'b' })]);
    for (let i = 0; i < 40; i += 1) store.getState().dispatchImage({ prompt: `p${i}`, run: true });
    expect(store.getState().tasks).toHaveLength(MOST_TASKS);
    expect(store.getState().tasks[0].id).toBe('image-42');
    const before = store.getState().tasks[0].updatedAt;
    store.getState().updateTask('image-42', { status: 'succeeded', successCount: 3 });
    expect(store.getState().tasks[0]).toMatchObject({ status: 'succeeded', successCount: 3 });
    expect(store.getState().tasks[0].updatedAt > before).toBe(true);
  });
});

describe('replaced studio commands', () => {
  it('fails the task of a command replaced before its studio took it; a taken one is left to its studio', () => {
    const store = createStudioCommandStore(clock());
    store.getState().dispatchImage({ prompt: 'a', run: true });
    store.getState().dispatchVideo({ prompt: 'v', run: true });
    store.getState().dispatchImage({ prompt: 'b', run: true });
    expect(store.getState().tasks.map((t) => [t.id, t.status, t.error])).toEqual([
      ['image-3', 'queued', undefined],
      ['video-2', 'queued', undefined],
      ['image-1', 'failed', STUDIO_BUSY.image],
    ]);
    store.getState().clearImageCommand();
    store.getState().updateTask('image-3', { status: 'running' });
    store.getState().dispatchImage({ prompt: 'c', run: false });
    expect(store.getState().tasks.find((t) => t.id === 'image-3')?.status).toBe('running');
  });
});

const node = (id: string, type: string, metadata: CanvasNode['metadata']): CanvasNode => ({ id, type, title: id, position: { x: 0, y: 0 }, width: 1, height: 1, metadata });
const task = (id: string, status: string, updatedAt: string) => ({ id, kind: id.split('-')[0] as 'image', status: status as 'queued', prompt: 'x'.repeat(250), createdAt: updatedAt, updatedAt });

describe('generation status', () => {
  const canvas = {
    projectId: 'c1',
    nodes: [
      node('cfg', 'config', { status: 'idle', composerContent: ' 猫 ' }),
      node('txt', 'text', { status: 'success' }),
      node('gen', 'image', { status: 'loading' }),
      node('bad', 'image', { status: 'error', errorDetails: '坏了' }),
      node('odd', 'image', { status: 'weird' as never }),
    ],
  };
  const tasks = [task('image-1', 'succeeded', '2026-01-01T00:00:03Z'), task('video-2', 'queued', '2026-01-01T00:00:01Z'), task('image-3', 'running', '2026-01-01T00:00:02Z')];

  it('lists generation nodes and tasks, running first, then queued, then newest', () => {
    const result = generationStatus({}, canvas, tasks);
    expect(result.tasks.map((item) => item.id)).toEqual(['image-3', 'gen', 'video-2', 'image-1', 'cfg', 'bad']);
    expect(result.summary).toEqual({ idle: 1, queued: 1, running: 2, succeeded: 1, failed: 1 });
    expect(result.tasks.find((item) => item.id === 'cfg')).toMatchObject({ source: 'canvas', kind: 'config', prompt: '猫', projectId: 'c1' });
    expect(result.tasks.find((item) => item.id === 'image-1')?.prompt).toBe(`${'x'.repeat(200)}...`);
  });

  it.each([
    [{ nodeIds: ['txt'] }, ['txt']],
    [{ taskId: 'video-2' }, ['video-2']],
    [{ scope: 'image' }, ['image-3', 'image-1']],
    [{ scope: 'canvas', taskId: 'image-1' }, []],
    [{ scope: 'bogus', limit: 2 }, ['image-3', 'gen']],
    [{ limit: 0 }, ['image-3']],
  ])('%j lists %j', (args, ids) => expect(generationStatus(args, canvas, tasks).tasks.map((item) => item.id)).toEqual(ids));

  it('cuts prompts at 200', () => expect(cutPrompt('y'.repeat(200))).toBe('y'.repeat(200)));
});
