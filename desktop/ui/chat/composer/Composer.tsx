// The input under a conversation: text box, deep thinking, send and stop. The draft of each
// session lives in the store, so switching away or a failed send never loses what was typed.
import { Brain, Send, Square } from 'lucide-react';
import { useRef, useState, type KeyboardEvent } from 'react';
import { useUiStore } from '../../shell/state';
import type { Conversation } from '..';
import { WorkspaceMenu } from '../workspace/WorkspaceMenu';
import { ModelMenu } from './ModelMenu';

export const COMPOSER_PLACEHOLDER = '输入消息，Enter 发送 / Shift+Enter 换行';
const MAX_HEIGHT = 160;

export interface ComposerProps {
  draftKey: string;
  conversation: Conversation | null;
  running: boolean;
  disabled?: boolean;
  placeholder?: string;
  /** Called with the text just before it goes to the engine. */
  onSent(text: string): void;
}

const deepThinkingTitle = (on: boolean) => (on ? '深度思考:开(点击关闭→快答)' : '深度思考:关(点击开启→模型推理)');

export function Composer({ draftKey, conversation, running, disabled, placeholder, onSent }: ComposerProps) {
  const draft = useUiStore((s) => s.chatComposerDrafts[draftKey]);
  const deepThinking = useUiStore((s) => s.deepThinking);
  const [sending, setSending] = useState(false);
  const box = useRef<HTMLTextAreaElement>(null);
  const text = draft?.text ?? '';

  const setText = (value: string) => {
    const store = useUiStore.getState();
    if (value) store.setChatComposerDraft(draftKey, { ...draft, text: value });
    else store.clearChatComposerDraft(draftKey);
  };

  const grow = () => {
    const element = box.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, MAX_HEIGHT)}px`;
  };

  const send = async () => {
    if (!conversation || disabled || sending || running || !text.trim()) return;
    const sent = useUiStore.getState().chatComposerDrafts[draftKey];
    setSending(true);
    onSent(text);
    try {
      if (await conversation.send(text)) useUiStore.getState().clearChatComposerDraft(draftKey, sent);
    } finally {
      setSending(false);
    }
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void send();
  };

  return (
    <div className="mx-4 mb-3 rounded-xl border border-border bg-background p-2">
      <textarea
        ref={box}
        data-testid="chat-input"
        rows={2}
        value={text}
        disabled={disabled}
        placeholder={placeholder || COMPOSER_PLACEHOLDER}
        onChange={(event) => {
          setText(event.target.value);
          grow();
        }}
        onKeyDown={onKeyDown}
        className="w-full resize-none bg-transparent px-2 py-1 text-sm text-foreground outline-none placeholder:text-muted-foreground"
      />
      <div className="flex items-center justify-between">
        <div className="flex items-center gap-1">
          <ModelMenu />
          <button
            type="button"
            aria-pressed={deepThinking}
            title={deepThinkingTitle(deepThinking)}
            onClick={() => useUiStore.getState().toggleDeepThinking()}
            className={`flex items-center gap-1 rounded-md px-2 py-1 text-xs ${deepThinking ? 'bg-primary/10 text-primary' : 'text-muted-foreground'}`}
          >
            <Brain className="h-3.5 w-3.5" />
            深度思考
          </button>
          <WorkspaceMenu />
        </div>
        {running ? (
          <button type="button" onClick={() => void conversation?.stop()} className="flex items-center gap-1 rounded-md bg-destructive px-3 py-1 text-sm text-destructive-foreground">
            <Square className="h-3.5 w-3.5" />
            停止
          </button>
        ) : (
          <button
            type="button"
            disabled={disabled || sending || !text.trim()}
            onClick={() => void send()}
            className="flex items-center gap-1 rounded-md bg-primary px-3 py-1 text-sm text-primary-foreground disabled:opacity-50"
          >
            <Send className="h-3.5 w-3.5" />
            发送
          </button>
        )}
      </div>
    </div>
  );
}
