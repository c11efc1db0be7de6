import { StrictMode, createElement, type ReactNode } from 'react';
import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { harness } from './engine/testing/harness';

const made = vi.hoisted(() => ({ created: 0, disposed: 0, h: null as ReturnType<typeof import('./engine/testing/harness').harness> | null }));

vi.mock('./pageEngine', () => ({
  createPageConversation: () => {
    made.created++;
    const conversation = made.h!.engine({ topicId: '' });
    const dispose = conversation.dispose;
    conversation.dispose = () => {
      made.disposed++;
      dispose();
    };
    return conversation;
  },
}));

import { useConversation } from './useConversation';

describe('useConversation', () => {
  it('leaves one live engine under StrictMode and shows its history', async () => {
    made.h = harness();
    made.h.api.records.push({ id: 'm', topic_id: 'T', thread_id: '', role: 'user', content: 'hi', created_at: '2026-01-01T00:00:00Z' });
    const wrapper = ({ children }: { children: ReactNode }) => createElement(StrictMode, null, children);
    const { result, unmount } = renderHook(() => useConversation({ topicId: 'T' }), { wrapper });
    await waitFor(() => expect(result.current.view.messages.map((m) => m.content)).toEqual(['hi']));
    expect(made.created - made.disposed).toBe(1);
    unmount();
    expect(made.created).toBe(made.disposed);
  });
});
