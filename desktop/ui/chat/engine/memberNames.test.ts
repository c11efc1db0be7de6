import { describe, expect, it, vi } from 'vitest';
import { harness } from './testing/harness';

describe('member names', () => {
  it('pending replies of members take the current name and avatar; others stay', async () => {
    const h = harness();
    const c = h.engine({ members: [{ id: 'w', name: '文案' }] });
    await vi.waitFor(() => expect(c.view.getState().historyLoading).toBe(false));
    const ref = c.engine.ref!;
    const base = { role: 'assistant' as const, content: '', createdAt: '2026-01-01T00:00:00.000Z' };
    c.engine.write(ref, { ...base, id: 'p', pending: true, agentId: 'w', name: '文案' });
    c.engine.write(ref, { ...base, id: 'done', agentId: 'w', name: '文案' });
    c.setInputs({ ...c.engine.settings, members: [{ id: 'w', name: '新文案', avatar: '✍️' }] });
    const byId = Object.fromEntries(c.view.getState().messages.map((m) => [m.id, [m.name, m.avatar]]));
    expect(byId).toEqual({ p: ['新文案', '✍️'], done: ['文案', undefined] });
  });
});
