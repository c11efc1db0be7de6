import { describe, expect, it } from 'vitest';
import { clearOnSignOut } from './chatStorage';
import { PENDING_KEY } from './pendingStore';

describe('sign-out', () => {
  it('clears unsent answers, diagnostics and workspace snapshots, keeps the pending store', () => {
    localStorage.clear();
    for (const key of ['agent.chat.interruptDraft.m1:q1', 'agent.chat.interruptDraft.m2:q2', 'agent.diag.resume', 'agent.workspace.snapshots', PENDING_KEY, 'other']) localStorage.setItem(key, 'x');
    clearOnSignOut(localStorage);
    expect(Object.keys(localStorage).sort()).toEqual([PENDING_KEY, 'other']);
  });
});
