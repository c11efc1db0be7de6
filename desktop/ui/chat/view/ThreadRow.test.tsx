import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine';
import { CardRendererProvider, type CardRenderer } from './cardSlot';
import { groupMessages, type MessageGroup } from './groups';
import { latestReplyId, ThreadRow } from './ThreadRow';

afterEach(cleanup);

const message = (id: string, extra: Partial<ChatMessage> = {}): ChatMessage => ({ id, role: 'assistant', content: '', createdAt: '2026-01-01T02:00:00Z', ...extra });

describe('latest reply', () => {
  it.each([
    ['the last agent reply, even before a later user turn', [message('a'), message('u', { role: 'user' })], 'a'],
    ['the last member of a round', [message('u', { role: 'user' }), message('r1', { round: 'x' }), message('r2', { round: 'x' })], 'r2'],
    ['none without a reply', [message('u', { role: 'user' })], undefined],
  ])('%s', (_, messages, expected) => {
    expect(latestReplyId(groupMessages(messages))).toBe(expected);
  });
});

describe('card slot', () => {
  const visual = message('v', {
    content: '图如下',
    tools: [{ id: 't', name: 'render_visual', status: 'success', args: {}, result: { text: '图的文字' } }],
  });
  const draw = (renderer: CardRenderer) =>
    render(
      <CardRendererProvider value={renderer}>
        <ThreadRow group={{ type: 'single', message: visual }} conversation={null} agentName="助理" latestId="v" viewOnly={false} />
      </CardRendererProvider>,
    );

  it('draws a card through the provided renderer', () => {
    draw((card) => <div>卡片 {card.kind}</div>);
    expect(screen.getByText('卡片 visual')).toBeTruthy();
    expect(screen.queryByText('图的文字')).toBeNull();
  });

  it('falls back to the result text when the renderer draws nothing', async () => {
    draw(() => null);
    expect(await screen.findByText('图的文字')).toBeTruthy();
  });
});

describe('row memo', () => {
  const visual = message('v', { round: 'x', content: '图如下', tools: [{ id: 't', name: 'render_visual', status: 'success', args: {}, result: { text: '图' } }] });
  const other = message('w', { round: 'x', content: '另一位' });
  it.each([
    ['a rebuilt round of the same messages', [visual, other], 1],
    ['a round whose shown member changed', [{ ...visual, content: '图如下，改了' }, other], 2],
    ['a round that gained a member', [visual, other, message('z', { round: 'x' })], 2],
  ])('draws again only for %s', (_, next, draws) => {
    let count = 0;
    const renderer: CardRenderer = () => {
      count += 1;
      return <div>卡片</div>;
    };
    const row = (messages: ChatMessage[]) => (
      <CardRendererProvider value={renderer}>
        <ThreadRow group={{ type: 'round', round: 'x', messages } satisfies MessageGroup} conversation={null} agentName="助理" latestId="w" viewOnly={false} />
      </CardRendererProvider>
    );
    const { rerender } = render(row([visual, other]));
    rerender(row(next));
    expect(count).toBe(draws);
  });
});
