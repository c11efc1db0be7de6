// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { resolveSendText, sendGate, type CardSend, type SendState } from './sendRule';

const press = (text: unknown, name = 'send_message') => ({ name, context: { text }, sourceComponentId: 'ok' });

function gate(send: CardSend, interactive = true) {
  const states: SendState[] = [];
  return { gate: sendGate(() => ({ interactive, send }), (state) => states.push(state)), states };
}

describe('A2UI send rule', () => {
  it.each<[unknown, string, string | null]>([
    ['  好的  ', 'send_message', '好的'],
    ['   ', 'send_message', null],
    [42, 'send_message', null],
    ['好的', 'open_url', null],
  ])('text %j of %s → %j', (text, name, expected) => {
    expect(resolveSendText(press(text, name))).toBe(expected);
  });

  it('sends once for two fast presses and ignores presses after a send', async () => {
    const send = vi.fn(async () => true);
    const { gate: g, states } = gate(send);
    await Promise.all([g.handle(press('一')), g.handle(press('二'))]);
    await g.handle(press('三'));
    expect(send.mock.calls).toEqual([['一']]);
    expect(states.at(-1)).toEqual({ phase: 'sent', pressedId: 'ok' });
  });

  it.each<[string, CardSend]>([
    ['reports false', async () => false],
    ['throws', async () => Promise.reject(new Error('offline'))],
  ])('becomes pressable again when the send %s', async (_name, failing) => {
    const send = vi.fn(failing);
    const { gate: g, states } = gate(send);
    await g.handle(press('一'));
    expect(states.at(-1)).toEqual({ phase: 'idle', pressedId: null });
    await g.handle(press('二'));
    expect(send).toHaveBeenCalledTimes(2);
  });

  it('sends nothing when the card is not interactive', async () => {
    const send = vi.fn();
    await gate(send, false).gate.handle(press('一'));
    expect(send).not.toHaveBeenCalled();
  });
});
