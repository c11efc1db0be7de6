import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../shell/session/connection';
import { DEVICE, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, json } from '../../shell/api/testing/fakeFetch';
import { resetUiStore, useUiStore } from '../../shell/state';
import { handOverToChat, masterAgentId } from './handOver';

let fake: ReturnType<typeof installFakeFetch>;

beforeEach(() => {
  stubBuildSettings();
  localStorage.setItem('device.apiBase', DEVICE);
  connection.load();
  fake = installFakeFetch();
  resetUiStore();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('hand-over to the chat', () => {
  it('ensures the master only when none is in hand', async () => {
    fake.on('POST', '/api/agents/ensure-master', json({ id: 'boss' }));
    expect(await masterAgentId('given')).toBe('given');
    expect(fake.calls).toHaveLength(0);
    expect(await masterAgentId(null)).toBe('boss');
  });

  it('creates a titled session, targets it and leaves the draft for it', async () => {
    fake.on('POST', '/api/sessions', json({ id: 's9' }));
    await handOverToChat('boss', '帮我写一段开场白');
    const ui = useUiStore.getState();
    expect(fake.calls[0].body).toEqual({ agent_id: 'boss', title: '帮我写一段开场白' });
    expect([ui.activeAgentId, ui.activeSessionId, ui.activeTab]).toEqual(['boss', 's9', 'chat']);
    expect(ui.pendingChatDraft).toEqual({ sessionId: 's9', text: '帮我写一段开场白', attachments: [] });
  });

  it('reports a session that did not come back', async () => {
    fake.on('POST', '/api/sessions', json({}));
    await expect(handOverToChat('boss', 'x')).rejects.toThrow('会话创建失败');
  });
});
