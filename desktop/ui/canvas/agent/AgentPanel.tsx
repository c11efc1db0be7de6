// The canvas agent panel: pick an agent, send an instruction, watch the streamed answer and its tools.
import { useEffect, useRef, useState } from 'react';
import { useEditorStore } from '../editor/state/editorStore';
import { deviceTurnDeps, listPlatformAgents, type PlatformAgent } from './appBridge';
import { runAgentTurn, type ToolRunner, type TurnDeps } from './agentTurn';
import { finishChip, useAgentPanel, withError, type PanelMessage } from './panelStore';

interface Props {
  tools: ToolRunner;
  deps?: TurnDeps;
  loadAgents?: () => Promise<PlatformAgent[]>;
  labelOf?: (name: string) => string;
}

let messageCounter = 0;
const nextId = () => `m${++messageCounter}`;

function Resizer() {
  const { previewWidth, setWidth } = useAgentPanel.getState();
  return (
    <div
      role="separator"
      aria-orientation="vertical"
      aria-label="调整右侧面板宽度"
      className="absolute inset-y-0 left-0 w-1.5 cursor-col-resize hover:bg-primary/30"
      onPointerDown={(event) => {
        const startX = event.clientX;
        const startWidth = useAgentPanel.getState().width;
        const widthAt = (e: PointerEvent) => startWidth + startX - e.clientX;
        const move = (e: PointerEvent) => previewWidth(widthAt(e));
        const up = (e: PointerEvent) => {
          setWidth(widthAt(e));
          window.removeEventListener('pointermove', move);
          window.removeEventListener('pointerup', up);
        };
        window.addEventListener('pointermove', move);
        window.addEventListener('pointerup', up);
      }}
    />
  );
}

export default function AgentPanel({ tools, deps = deviceTurnDeps, loadAgents = listPlatformAgents, labelOf = (name) => name }: Props) {
  const { width, agentId, setAgent, closePanel } = useAgentPanel();
  const [agents, setAgents] = useState<PlatformAgent[]>([]);
  const [messages, setMessages] = useState<PanelMessage[]>([]);
  const [input, setInput] = useState('');
  const [turn, setTurn] = useState<{ cancel(): void } | null>(null);
  const list = useRef<HTMLDivElement>(null);

  useEffect(() => {
    loadAgents().then(setAgents, () => setAgents([]));
  }, [loadAgents]);
  // scrollTo answers a promise in newer engines: never hand it to React as the effect's clean-up
  useEffect(() => {
    void list.current?.scrollTo?.({ top: list.current.scrollHeight, behavior: 'smooth' });
  }, [messages]);

  const patch = (id: string, change: (message: PanelMessage) => PanelMessage) =>
    setMessages((all) => all.map((message) => (message.id === id ? change(message) : message)));

  const send = () => {
    const text = input.trim();
    if (!text || turn) return;
    setInput('');
    const questionId = nextId();
    const answerId = nextId();
    setMessages((all) => [...all, { id: questionId, role: 'user', text, tools: [] }, { id: answerId, role: 'assistant', text: '', tools: [] }]);
    const patchLast = (change: (message: PanelMessage) => PanelMessage) => patch(answerId, change);
    const snapshot = useEditorStore.getState().canvasContext?.snapshot();
    const handle = runAgentTurn(text, { snapshot, agentId: agentId || undefined }, tools, {
      onText: (delta) => patchLast((m) => ({ ...m, text: m.text + delta })),
      onToolStart: (name) => patchLast((m) => ({ ...m, tools: [...m.tools, { name, label: labelOf(name), status: 'running' }] })),
      onToolEnd: (name) => patchLast((m) => ({ ...m, tools: finishChip(m.tools, name) })),
      onDone: () => setTurn(null),
      onError: (message) => {
        patchLast((m) => ({ ...m, text: withError(m.text, message) }));
        setTurn(null);
      },
    }, deps);
    setTurn(handle);
  };

  return (
    <aside data-testid="agent-panel" style={{ width }} className="relative flex h-full shrink-0 flex-col border-l border-border bg-background text-foreground">
      <Resizer />
      <header className="flex items-center gap-2 border-b border-border px-3 py-2">
        <h2 className="font-semibold">Agent</h2>
        <select
          data-testid="agent-picker"
          title="选择驱动画布的数字员工(BOSS 主控除外)"
          className="min-w-0 flex-1 rounded-md border border-input bg-background px-2 py-1 text-sm"
          value={agentId}
          onChange={(event) => setAgent(event.target.value)}
        >
          <option value="">通用助手(默认)</option>
          {agents.map((agent) => (
            <option key={agent.id} value={agent.id}>
              {agent.name}
            </option>
          ))}
        </select>
        <button type="button" aria-label="关闭" title="关闭" className="rounded px-2 py-1 text-sm hover:bg-accent" onClick={closePanel}>
          ✕
        </button>
      </header>
      <div ref={list} className="flex-1 overflow-y-auto px-3 py-2 text-sm">
        {messages.length === 0 ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 text-center text-muted-foreground">
            <p className="font-medium text-foreground">用 Quillmar Agent 驱动画布</p>
            <p>试试:「用工作台生成一张赛博朋克城市的图」「搜索关于海报的提示词」</p>
          </div>
        ) : (
          <ul className="flex flex-col gap-3">
            {messages.map((message, i) => (
              <li key={message.id} data-testid={`agent-message-${message.role}`} className={message.role === 'user' ? 'self-end rounded-lg bg-primary/15 px-3 py-2' : 'flex flex-col gap-1'}>
                {message.tools.length > 0 && (
                  <div className="flex flex-wrap gap-1">
                    {message.tools.map((tool, k) => (
                      <span key={k} data-testid="agent-tool-chip" data-status={tool.status} className="rounded-full border border-border px-2 py-0.5 text-xs">
                        {tool.status === 'running' ? '⏳ ' : '✓ '}
                        {tool.label}
                      </span>
                    ))}
                  </div>
                )}
                {message.text ? <p className="whitespace-pre-wrap">{message.text}</p> : turn && i === messages.length - 1 && <span className="text-muted-foreground">…</span>}
              </li>
            ))}
          </ul>
        )}
      </div>
      <footer className="flex gap-2 border-t border-border p-3">
        <textarea
          data-testid="agent-input"
          rows={2}
          className="min-w-0 flex-1 resize-none rounded-md border border-input bg-background px-2 py-1.5 text-sm"
          placeholder="让 Agent 做点什么…"
          value={input}
          onChange={(event) => setInput(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
              event.preventDefault();
              send();
            }
          }}
        />
        {turn ? (
          <button type="button" className="rounded-md border border-border px-3 text-sm hover:bg-accent" onClick={() => turn.cancel()}>
            停止
          </button>
        ) : (
          <button type="button" className="rounded-md bg-primary px-3 text-sm text-primary-foreground disabled:opacity-50" disabled={!input.trim()} onClick={send}>
            发送
          </button>
        )}
      </footer>
    </aside>
  );
}
