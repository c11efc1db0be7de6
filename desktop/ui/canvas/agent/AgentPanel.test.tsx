import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import AgentPanel from './AgentPanel';
import type { ToolRunner, TurnDeps } from './agentTurn';
import { AgentPanelSlot } from './AgentPanelSlot';
import { clampWidth, finishChip, PANEL_MOTION_MS, useAgentPanel, WIDTH_KEY, withError } from './panelStore';

afterEach(cleanup);

function scripted() {
  const posts: Array<[string, unknown]> = [];
  let emit: (event: string, data: unknown) => void = () => {};
  let end: () => void = () => {};
  const deps: TurnDeps = {
    token: async () => 't',
    stream: (_p, _b, _t, onEvent, signal) =>
      new Promise((resolve, reject) => {
        emit = onEvent;
        end = resolve;
        signal.addEventListener('abort', () => reject(new Error('aborted')));
      }),
    post: async (path, body) => void posts.push([path, body]),
  };
  return { deps, posts, emit: (e: string, d: unknown) => emit(e, d), end: () => end() };
}

const tools: ToolRunner = { catalogue: [], run: (name) => (name === 'assets_add' ? Promise.resolve({ ok: true }) : undefined) };

async function send(text: string) {
  fireEvent.change(screen.getByPlaceholderText('让 Agent 做点什么…'), { target: { value: text } });
  fireEvent.keyDown(screen.getByPlaceholderText('让 Agent 做点什么…'), { key: 'Enter' });
  await act(async () => {});
}

describe('agent panel', () => {
  it('shows streamed text and tool chips, hides master agents, and 停止 after the session posts cancel', async () => {
    const h = scripted();
    render(<AgentPanel tools={tools} deps={h.deps} loadAgents={async () => [{ id: 'a1', name: '画师' }]} labelOf={(name) => (name === 'assets_add' ? '添加资产' : name)} />);
    expect(screen.getByText('用 Quillmar Agent 驱动画布')).toBeTruthy();
    await act(async () => {});
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual(['通用助手(默认)', '画师']);
    await send('加个资产');
    await act(async () => {
      h.emit('session', { session_id: 's1' });
      h.emit('chat', { type: 'assistant.delta', text: '好的' });
      h.emit('site_tool_call', { name: 'assets_add', call_id: 'c1', args: {} });
      h.emit('site_tool_call', { name: 'x', call_id: 'c2' });
    });
    expect(screen.getByText('好的')).toBeTruthy();
    expect(screen.getAllByTestId('agent-tool-chip').map((chip) => [chip.textContent, chip.dataset.status])).toEqual([['✓ 添加资产', 'done'], ['✓ x', 'done']]);
    expect(h.posts.map(([, body]) => body)).toContainEqual({ session_id: 's1', call_id: 'c2', result: '{"error":"未知工具: x"}' });
    await act(async () => fireEvent.click(screen.getByText('停止')));
    expect(h.posts.at(-1)).toEqual(['/api/app-bridge/agent/stream/cancel', { session_id: 's1' }]);
    expect(screen.getByText('发送')).toBeTruthy();
  });

  it('an error event adds a warning line under the text', async () => {
    const h = scripted();
    render(<AgentPanel tools={tools} deps={h.deps} loadAgents={async () => []} />);
    await send('hi');
    await act(async () => h.emit('error', {}));
    expect(screen.getByText('⚠️ Agent 出错')).toBeTruthy();
  });
});

describe('agent panel store', () => {
  it.each([
    [null, 440],
    ['', 440],
    ['100', 360],
    ['900', 760],
    ['500.4', 500],
    ['x', 440],
  ])('width %j reads %d', (stored, width) => expect(clampWidth(stored)).toBe(width));

  it('stores the width and finishes the last running chip of a name', () => {
    useAgentPanel.getState().setWidth(1000);
    expect(localStorage.getItem(WIDTH_KEY)).toBe('760');
    const chips = [{ name: 'a', label: 'a', status: 'running' as const }, { name: 'a', label: 'a', status: 'running' as const }];
    expect(finishChip(chips, 'a').map((c) => c.status)).toEqual(['running', 'done']);
    expect(withError('', 'x')).toBe('⚠️ x');
    expect(withError('t', 'x')).toBe('t\n⚠️ x');
  });

  it('a drag follows the pointer without storing; the release keeps the width', () => {
    useAgentPanel.getState().setWidth(500);
    useAgentPanel.getState().previewWidth(600);
    expect([useAgentPanel.getState().width, localStorage.getItem(WIDTH_KEY)]).toEqual([600, '500']);
  });

  it('closing stays mounted with panelClosing for the motion; reopening midway cancels it', () => {
    vi.useFakeTimers();
    try {
      const panel = () => {
        const { panelOpen, panelMounted, panelClosing } = useAgentPanel.getState();
        return { panelOpen, panelMounted, panelClosing };
      };
      useAgentPanel.getState().togglePanel();
      expect(panel()).toEqual({ panelOpen: true, panelMounted: true, panelClosing: false });
      useAgentPanel.getState().closePanel();
      expect(panel()).toEqual({ panelOpen: false, panelMounted: true, panelClosing: true });
      vi.advanceTimersByTime(PANEL_MOTION_MS - 1);
      useAgentPanel.getState().openPanel();
      vi.advanceTimersByTime(PANEL_MOTION_MS);
      expect(panel()).toEqual({ panelOpen: true, panelMounted: true, panelClosing: false });
      useAgentPanel.getState().togglePanel();
      vi.advanceTimersByTime(PANEL_MOTION_MS);
      expect(panel()).toEqual({ panelOpen: false, panelMounted: true, panelClosing: false });
      useAgentPanel.getState().closePanel();
      expect(panel().panelClosing).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('agent panel slot', () => {
  it('keeps the panel mounted when closed, shrunk, transparent and out of pointer reach', async () => {
    useAgentPanel.setState({ panelOpen: false, panelMounted: false, panelClosing: false, width: 480 });
    const { container } = render(<AgentPanelSlot navigate={() => {}} />);
    expect(container.firstChild).toBeNull();
    act(() => useAgentPanel.getState().openPanel());
    const slot = screen.getByTestId('agent-panel-slot');
    expect([slot.style.width, slot.style.opacity, slot.style.pointerEvents]).toEqual(['480px', '1', 'auto']);
    expect(slot.style.transition).toContain('500ms cubic-bezier(0.22,1,0.36,1)');
    act(() => useAgentPanel.getState().closePanel());
    expect([slot.dataset.state, slot.style.width, slot.style.opacity, slot.style.pointerEvents]).toEqual(['closing', '0px', '0', 'none']);
    expect(screen.getByTestId('agent-panel-slot')).toBe(slot);
  });
});
