import { describe, expect, it, vi } from 'vitest';
import { ensureSessionAgent } from './assistantManagement';

const ports = (reply: unknown) => ({ createAgent: vi.fn(async () => reply), updateSession: vi.fn(async () => ({})) });

describe('the session agent for assistant management', () => {
  it('keeps an existing agent', async () => {
    const p = ports({ id: 'new' });
    expect(await ensureSessionAgent({ id: 's', agent_id: 'a1' }, 'm', p)).toBe('a1');
    expect(p.createAgent).not.toHaveBeenCalled();
  });

  it.each([
    [' 写作 ', { id: 'a2' }, '写作'],
    ['', { agent: { id: 'a2' } }, '助理'],
    [undefined, { id: 'a2' }, '助理'],
  ])('creates one named %j and attaches it', async (title, reply, name) => {
    const p = ports(reply);
    expect(await ensureSessionAgent({ id: 's', title }, 'm1', p)).toBe('a2');
    expect(p.createAgent).toHaveBeenCalledWith({ name, model: 'm1' });
    expect(p.updateSession).toHaveBeenCalledWith('s', { agent_id: 'a2' });
  });

  it('a reply without an id fails before touching the session', async () => {
    const p = ports({});
    await expect(ensureSessionAgent({ id: 's' }, 'm', p)).rejects.toThrow('助理创建失败');
    expect(p.updateSession).not.toHaveBeenCalled();
  });
});
