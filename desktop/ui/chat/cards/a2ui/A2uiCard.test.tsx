import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { A2uiCard } from './A2uiCard';
import { A2UI_FAILURE_WARNING, BOSS_CATALOG_ID, readA2uiInput } from './input';
import { segments } from './segments';

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const surfaceId = 'plan';
const messages = [
  { version: 'v0.9', createSurface: { surfaceId, catalogId: BOSS_CATALOG_ID } },
  {
    version: 'v0.9',
    updateComponents: {
      surfaceId,
      components: [
        { id: 'root', component: 'Column', children: ['title', 'progress', 'row'] },
        { id: 'title', component: 'Text', text: { path: '/title' }, variant: 'h3' },
        { id: 'progress', component: 'SegmentProgress', total: 4, done: 2.6 },
        { id: 'row', component: 'Row', children: ['ok', 'later'] },
        { id: 'okLabel', component: 'Text', text: '确认' },
        { id: 'ok', component: 'Button', variant: 'primary', child: 'okLabel', action: { event: { name: 'send_message', context: { text: ' 就按这个来 ' } } } },
        { id: 'laterLabel', component: 'Text', text: '<b>稍后</b>' },
        { id: 'later', component: 'Button', child: 'laterLabel', action: { event: { name: 'send_message', context: { text: '稍后再说' } } } },
      ],
    },
  },
  { version: 'v0.9', updateDataModel: { surfaceId, path: '/', value: { title: '本周计划' } } },
];

describe('A2UI card', () => {
  it('draws the surface with React text and segment progress', async () => {
    render(<StrictMode><A2uiCard input={{ surfaceId, messages }} interactive={false} /></StrictMode>);
    expect(await screen.findByText('本周计划')).toBeTruthy();
    expect(screen.getByText('<b>稍后</b>')).toBeTruthy();
    const bar = screen.getByRole('progressbar');
    expect([bar.getAttribute('aria-valuemax'), bar.getAttribute('aria-valuenow')]).toEqual(['4', '3']);
    expect(document.querySelector('.quillmar-a2ui')).toBeTruthy();
    expect((screen.getByText('确认').closest('button') as HTMLButtonElement).disabled).toBe(true);
  });

  it('sends the trimmed text once, marks the pressed button and disables the rest', async () => {
    const send = vi.fn(async () => true);
    render(<A2uiCard input={{ surfaceId, messages }} interactive send={send} />);
    const ok = (await screen.findByText('确认')).closest('button') as HTMLButtonElement;
    act(() => {
      fireEvent.click(ok);
      fireEvent.click(ok);
    });
    expect(await screen.findByText('已发送')).toBeTruthy();
    fireEvent.click(screen.getByText('<b>稍后</b>').closest('button')!);
    expect(send.mock.calls).toEqual([['就按这个来']]);
    expect((screen.getByText('<b>稍后</b>').closest('button') as HTMLButtonElement).disabled).toBe(true);
  });

  it('becomes pressable again after a failed send', async () => {
    const send = vi.fn(async () => false);
    render(<A2uiCard input={{ surfaceId, messages }} interactive send={send} />);
    const ok = (await screen.findByText('确认')).closest('button') as HTMLButtonElement;
    fireEvent.click(ok);
    await waitFor(() => expect(send).toHaveBeenCalledOnce());
    await waitFor(() => expect(ok.disabled).toBe(false));
    expect(screen.queryByText('已发送')).toBeNull();
  });

  it('shows nothing and warns when the surface is never created', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { container } = render(<A2uiCard input={{ surfaceId, messages: messages.slice(1) }} interactive />);
    await waitFor(() => expect(warn).toHaveBeenCalled());
    expect(warn.mock.calls[0]![0]).toBe(A2UI_FAILURE_WARNING);
    expect(container.innerHTML).toBe('');
  });
});

describe('A2UI input and segments', () => {
  it.each<[unknown, boolean]>([
    [{ surfaceId: 's', messages: [{}] }, true],
    [JSON.stringify({ surfaceId: 's', messages: [{}] }), true],
    [{ surfaceId: ' ', messages: [{}] }, false],
    [{ surfaceId: 's', messages: [] }, false],
    ['nope', false],
  ])('input %j readable: %s', (value, readable) => {
    expect(readA2uiInput(value) !== null).toBe(readable);
  });

  it.each<[unknown, unknown, [number, number]]>([
    [undefined, undefined, [1, 0]],
    [4.4, 9, [4, 4]],
    [99, -1, [30, 0]],
    [0, 1, [1, 1]],
  ])('total %j done %j → %j', (total, done, [t, d]) => {
    expect(segments(total, done)).toEqual({ total: t, done: d });
  });
});
