import { describe, expect, it } from 'vitest';
import { resourceContent, resourceNodes } from './resourceInsert';

const file = (id: string, name: string, mime = '') => ({ id, name, mime });

describe('resource library on the canvas', () => {
  it('a node takes the first file of its own kind', () => {
    const files = [file('d', 'a.pdf'), file('v', 'clip.mp4', 'video/mp4'), file('p', 'shot.png', 'image/png')];
    expect(resourceContent(files, 'image')).toEqual({
      title: 'shot.png',
      metadata: { content: expect.stringContaining('/api/files/p/raw'), storageKey: 'file:p', mimeType: 'image/png', status: 'success' },
    });
    expect(resourceContent(files, 'video')?.metadata.storageKey).toBe('file:v');
    expect(resourceContent([file('d', 'a.pdf')], 'image')).toBeNull();
  });

  it('picked files become a row centred on the view: pictures in 640, clips in 420, documents as their text', () => {
    const files = [file('p', 'shot.png', 'image/png'), file('v', 'clip.mp4'), file('d', 'notes.docx'), file('e', 'empty.pdf')];
    const nodes = resourceNodes(files, new Map([['d', 'hello'], ['e', '  ']]), { x: 1000, y: 500 });
    expect(nodes.map((n) => [n.type, n.title, n.width, n.height, n.position.x, n.position.y])).toEqual([
      ['image', 'shot.png', 640, 640, 276, 180],
      ['video', 'clip.mp4', 420, 236, 940, 382],
      ['text', 'notes.docx', 340, 240, 1384, 380],
    ]);
    expect(nodes[2].metadata).toEqual({ content: 'hello', prompt: 'hello', status: 'success' });
  });
});
