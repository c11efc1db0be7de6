import { useQuery } from '@tanstack/react-query';
import { useEffect } from 'react';
import { queries } from '../../shell/api';
import { findAgent } from './commands';
import { cancel, press, sendPending, type VoiceAgent } from './voiceFlow';
import { useVoiceStore } from './voiceStore';

const BUSY = ['transcribing', 'thinking', 'executing'];

/** The floating microphone; shown by the main layout while the feature is on. */
export default function VoiceButton() {
  const { phase, message, transcript, pendingSend } = useVoiceStore();
  const data = useQuery(queries.agents()).data;
  const agents = (Array.isArray(data) ? data : []) as VoiceAgent[];
  useEffect(() => () => cancel(), []);
  const busy = BUSY.includes(phase);
  const sending = phase === 'executing' && !!pendingSend;
  const agent = pendingSend ? findAgent(agents, pendingSend.agentName) : undefined;

  return (
    <div className="fixed bottom-6 right-6 z-50 flex flex-col items-end gap-2" data-testid="voice-assistant">
      {phase !== 'idle' && phase !== 'confirming' && !sending && (
        <div
          className={`max-w-xs rounded-lg border px-3 py-2 text-sm shadow-lg ${phase === 'error' ? 'border-red-500/50 bg-red-50 text-red-700 dark:bg-red-950 dark:text-red-300' : 'border-border bg-popover text-popover-foreground'}`}
          data-testid="voice-bubble"
        >
          <div>{phase === 'error' ? `⚠ ${message}` : message}</div>
          {transcript && <div className="mt-1 text-muted-foreground">{`“${transcript}”`}</div>}
        </div>
      )}
      {(phase === 'confirming' || sending) && pendingSend && (
        <div className="w-80 rounded-lg border border-border bg-popover p-3 text-sm text-popover-foreground shadow-lg" data-testid="voice-confirm">
          <div className="font-medium">{`将发给「${agent?.name || pendingSend.agentName || '主控助理'}」:`}</div>
          <div className="mt-1 whitespace-pre-wrap">{pendingSend.text}</div>
          <div className="mt-2 flex justify-end gap-2">
            <button type="button" className="rounded-md border border-border px-3 py-1" onClick={cancel}>
              取消
            </button>
            <button type="button" disabled={sending} className="rounded-md bg-primary px-3 py-1 text-primary-foreground disabled:opacity-60" onClick={() => void sendPending()}>
              {sending ? '发送中…' : '发送'}
            </button>
          </div>
        </div>
      )}
      <button
        type="button"
        aria-label={phase === 'listening' ? '停止录音' : '语音助手'}
        title={phase === 'listening' ? '停止录音' : '语音助手'}
        disabled={busy}
        className={`flex h-12 w-12 items-center justify-center rounded-full shadow-lg ${phase === 'listening' ? 'bg-red-600 text-white' : 'bg-primary text-primary-foreground'} disabled:opacity-60`}
        onClick={() => void press(agents)}
      >
        {busy ? <span className="h-5 w-5 animate-spin rounded-full border-2 border-current border-t-transparent" /> : phase === 'listening' ? '■' : '🎤'}
      </button>
    </div>
  );
}
