import { useEffect, useRef, useState } from 'react';
import { Terminal } from '@xterm/xterm';
import { FitAddon } from '@xterm/addon-fit';
import '@xterm/xterm/css/xterm.css';
import { Button } from '../common/controls';
import { type TerminalState, openRescueTerminal, stateText } from './rescueSession';

export const TERMINAL_OPTIONS = {
  cursorBlink: true,
  fontSize: 13,
  fontFamily: "Menlo, Consolas, 'DejaVu Sans Mono', monospace",
  theme: { background: '#1e1e1e', foreground: '#d4d4d4' },
} as const;

interface Props {
  deviceId: string;
  socketUrl: string;
  password: string;
  onLeave(): void;
}

/** The terminal emulator over the hub's rescue socket; leaving closes the socket and disposes the terminal. */
export default function TerminalPanel({ deviceId, socketUrl, password, onLeave }: Props) {
  const host = useRef<HTMLDivElement>(null);
  const [state, setState] = useState<TerminalState>({ kind: 'connecting' });

  useEffect(() => {
    const terminal = new Terminal(TERMINAL_OPTIONS);
    const fit = new FitAddon();
    terminal.loadAddon(fit);
    terminal.open(host.current!);
    const fitToPanel = () => {
      const size = fit.proposeDimensions();
      if (size) terminal.resize(Math.max(2, size.cols), Math.max(1, size.rows));
    };
    fitToPanel();
    const session = openRescueTerminal({
      socketUrl,
      password,
      screen: { write: (data) => terminal.write(data), size: () => ({ cols: terminal.cols, rows: terminal.rows }) },
      onState: setState,
    });
    const typing = terminal.onData((text) => session.type(text));
    const onResize = () => {
      fitToPanel();
      session.resized();
    };
    window.addEventListener('resize', onResize);
    terminal.focus();
    return () => {
      window.removeEventListener('resize', onResize);
      typing.dispose();
      session.close();
      terminal.dispose();
    };
  }, [socketUrl, password]);

  return (
    <div data-terminal className="flex h-[70vh] flex-col gap-2 rounded-lg bg-[#1e1e1e] p-3 text-[#d4d4d4]">
      <div className="flex items-center justify-between text-sm">
        <span data-testid="terminal-header">{`远程终端 · ${deviceId} · ${stateText(state)}`}</span>
        <Button tone="plain" onClick={onLeave}>
          断开
        </Button>
      </div>
      {state.kind === 'auth-failed' && <p className="text-sm text-red-400">连接密码错误,或该设备尚未设置连接密码。</p>}
      {state.kind === 'error' && <p className="text-sm text-red-400">{state.text || '连接失败。'}</p>}
      <div ref={host} className="min-h-0 flex-1" />
    </div>
  );
}
