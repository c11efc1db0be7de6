import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NextSteps, type NextStepOffer } from './NextSteps';

afterEach(cleanup);

const offer = (extra: Partial<NextStepOffer>): NextStepOffer => ({ actions: ['继续', '换个方向'], ended: false, send: vi.fn(async () => true), endReply: vi.fn(), ...extra });

describe('next steps', () => {
  it('sends a pill and keeps all disabled after success', async () => {
    const given = offer({});
    render(<NextSteps offer={given} />);
    await act(async () => void fireEvent.click(screen.getByText('继续')));
    expect(given.send).toHaveBeenCalledWith('继续');
    expect(screen.getByText('已发送')).toBeTruthy();
    expect((screen.getByText('换个方向') as HTMLButtonElement).disabled).toBe(true);
  });

  it('re-enables after a send that did not go out', async () => {
    render(<NextSteps offer={offer({ send: vi.fn(async () => false) })} />);
    await act(async () => void fireEvent.click(screen.getByText('继续')));
    expect(screen.queryByText('已发送')).toBeNull();
    expect((screen.getByText('继续') as HTMLButtonElement).disabled).toBe(false);
  });

  it('ends the reply and then says so', () => {
    const given = offer({});
    const view = render(<NextSteps offer={given} />);
    fireEvent.click(screen.getByText('先这样吧'));
    expect(given.endReply).toHaveBeenCalled();
    view.rerender(<NextSteps offer={{ ...given, ended: true }} />);
    expect(screen.getByText('好的，先到这里，有需要随时说。')).toBeTruthy();
  });
});
