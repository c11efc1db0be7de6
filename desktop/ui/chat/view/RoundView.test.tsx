import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine';
import { RoundView } from './RoundView';

afterEach(cleanup);

const member = (id: string, name: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({
  id,
  role: 'assistant',
  content: `${name}的发言`,
  createdAt: '',
  name,
  agentId: id,
  round: 'r',
  ...extra,
});

describe('round view', () => {
  const messages = [member('a', '甲'), member('b', '乙', { interrupt: { id: 'i', question: '继续吗？' }, interruptState: 'active' }), member('c', '丙')];

  it('opens on the waiting member, cycles with arrow keys and switches to columns', async () => {
    render(<RoundView messages={messages} conversation={null} agentName="" />);
    expect(screen.getByText('以下 3 位成员并行发言')).toBeTruthy();
    expect(screen.getByText('等你确认')).toBeTruthy();
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('乙');
    fireEvent.keyDown(screen.getByRole('tablist'), { key: 'ArrowRight' });
    expect(screen.getByRole('tab', { selected: true }).textContent).toBe('丙');
    fireEvent.click(screen.getByText('切换为分栏'));
    expect(await screen.findByText('甲的发言')).toBeTruthy();
    expect(screen.getByText('切换为标签页')).toBeTruthy();
  });
});
