import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine';
import { conversationVideoIds, workbenchParams } from './workbench';

const message = (fields: Partial<ChatMessage>): ChatMessage => ({ id: 'm', role: 'assistant', content: '', createdAt: '', ...fields });

describe('workbench videos', () => {
  it('gathers attachments, text references, generated videos and rendered visuals, minus non-video attachments', () => {
    const messages = [
      message({ role: 'user', attachments: [{ file_id: 'v1', name: 'a.mp4', mime: '' }, { file_id: 'doc', name: 'a.pdf', mime: 'application/pdf' }] }),
      message({ content: '成片 file:v2 与 file:doc', generatedVideos: ['file:v3', 'https://x/y.mp4'] }),
      message({ tools: [{ id: 't', name: 'render_visual', status: 'success', result: { url: 'file:v4' } }, { id: 'u', name: 'render_visual', status: 'error', result: 'file:bad' }] }),
      message({ content: 'again file:v1' }),
    ];
    expect(conversationVideoIds(messages)).toEqual(['v1', 'v2', 'v3', 'v4']);
  });

  it('keeps the last 20', () => {
    const messages = Array.from({ length: 25 }, (_, i) => message({ content: `file:v${i}` }));
    const ids = conversationVideoIds(messages);
    expect(ids).toHaveLength(20);
    expect([ids[0], ids[19]]).toEqual(['v5', 'v24']);
  });

  it.each([
    ['video-editor', { id: 't1', title: '剪辑' }, { topic: 't1', title: '剪辑', videos: 'v9' }],
    ['video-editor', { id: 't1' }, { topic: 't1', title: '', videos: 'v9' }],
    ['video-editor', undefined, null],
    ['image-designer', { id: 't1' }, null],
  ])('params for %s', (agent, topic, params) => {
    expect(workbenchParams(agent, topic, [message({ content: 'file:v9' })])).toEqual(params);
  });
});
