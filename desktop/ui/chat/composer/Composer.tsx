// The input under a conversation: text box, deep thinking, send and stop. The draft of each
// session lives in the store, so switching away or a failed send never loses what was typed.
import { Brain, Globe, Paperclip, Send, Square, X } from 'lucide-react';
import { useEffect, useRef, useState, type ClipboardEvent, type KeyboardEvent } from 'react';
import { useUiStore } from '../../shell/state';
import type { Conversation } from '..';
import type { AttachmentRef } from '../engine';
import { useAttachments } from './useAttachments';
import { FilePreviewDialog, sizeText, type PreviewFile } from '../../shared/preview';
import { openLightbox } from '../../shared/lightbox';
import { AttachmentThumbnail } from '../../shared/thumbnails';
import { attachmentPreview, attachmentThumbnail } from './attachmentPreview';
import { ResourcePicker } from '../../shared/resourcePicker/ResourcePicker';
import { ModelMenu } from './ModelMenu';
import { UPLOAD_TEXT, UploadMenu } from './UploadMenu';
import { TabbedPicker } from './picker/TabbedPicker';
import { countKinds, fileKind } from './rules/limits';
import { DROP_TEXT } from './drop/dropRules';
import { useDrops } from './drop/useDrops';
import { SkillsMenu, type SkillsAgent } from './skills/SkillsMenu';
import { suggestionPlaceholder } from '../suggest/texts';

export const COMPOSER_PLACEHOLDER = '输入消息，Enter 发送 / Shift+Enter 换行';
const MAX_HEIGHT = 160;

export interface ComposerProps {
  draftKey: string;
  conversation: Conversation | null;
  running: boolean;
  disabled?: boolean;
  placeholder?: string;
  /** The conversation's agent, for its terminal skills. */
  agent?: SkillsAgent;
  /** Called with the text just before it goes to the engine. */
  onSent(text: string): void;
  /** A suggested next message: the empty box shows it and ArrowUp fills it in. */
  suggestion?: string;
  /** Where a message written while a reply runs waits; without it nothing is sent then. */
  queue?: ComposerQueue;
  /** The studio layout: the upload button opens the two-tab picker at once. */
  studio?: boolean;
}

export interface ComposerQueue {
  add(text: string, payload: { images?: string[]; attachments?: unknown[]; file_contexts?: unknown[] }): void;
  /** The stop button holds what waits. */
  holdAll(): void;
}

/** Resource files say where they come from; local ones their size, when it is known. */
const attachmentNote = (a: AttachmentRef) => (a.source === 'resource' ? '资源库' : sizeText(a.size) || '本地文件');

const deepThinkingTitle = (on: boolean) => (on ? '深度思考:开(点击关闭→快答)' : '深度思考:关(点击开启→模型推理)');

export function Composer({ draftKey, conversation, running, disabled, placeholder, agent, onSent, suggestion, queue, studio }: ComposerProps) {
  const draft = useUiStore((s) => s.chatComposerDrafts[draftKey]);
  const deepThinking = useUiStore((s) => s.deepThinking);
  const webSearch = useUiStore((s) => s.webSearch);
  const [sending, setSending] = useState(false);
  const box = useRef<HTMLTextAreaElement>(null);
  const text = draft?.text ?? '';
  const attachments = (draft?.attachments ?? []) as AttachmentRef[];
  const { add, addResources, remove, reading } = useAttachments(draftKey, running);
  const [picker, setPicker] = useState<'plain' | 'tabbed' | null>(null);
  const [previewing, setPreviewing] = useState<PreviewFile | null>(null);
  const zone = useRef<HTMLDivElement>(null);
  // an open picker takes the drops itself
  const drops = useDrops(zone, running || picker !== null, add);
  const hasContent = !!text.trim() || attachments.length > 0;
  const addedIds = attachments.flatMap((a) => (a.file_id ? [a.file_id] : []));

  const setText = (value: string) => {
    const store = useUiStore.getState();
    const current = store.chatComposerDrafts[draftKey];
    // a template's brief goes with its prompt: clearing the text drops it
    const contexts = value ? current?.file_contexts : current?.file_contexts?.filter((c) => (c as { id?: unknown })?.id !== 'template-brief');
    if (value || current?.attachments?.length) store.setChatComposerDraft(draftKey, { ...current, text: value, file_contexts: contexts });
    else store.clearChatComposerDraft(draftKey);
  };

  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    const images = Array.from(event.clipboardData.files).filter((file) => file.type.startsWith('image/'));
    if (images.length === 0) return;
    event.preventDefault();
    void add(images);
  };

  const grow = () => {
    const element = box.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, MAX_HEIGHT)}px`;
  };

  const send = async () => {
    if (running && queue && !disabled && !reading && hasContent) {
      const held = useUiStore.getState().chatComposerDrafts[draftKey];
      queue.add(text, { images: held?.images as string[] | undefined, attachments: held?.attachments, file_contexts: held?.file_contexts });
      return useUiStore.getState().clearChatComposerDraft(draftKey, held);
    }
    if (!conversation || disabled || sending || running || reading || !hasContent) return;
    const sent = useUiStore.getState().chatComposerDrafts[draftKey];
    setSending(true);
    onSent(text);
    try {
      const options = { images: sent?.images as string[] | undefined, attachments: sent?.attachments as AttachmentRef[] | undefined, fileContexts: sent?.file_contexts };
      if (await conversation.send(text, options)) useUiStore.getState().clearChatComposerDraft(draftKey, sent);
    } finally {
      setSending(false);
    }
  };

  const offersSuggestion = !!suggestion && !text && attachments.length === 0;
  // ArrowUp also fills the suggestion while the focus rests on no input
  useEffect(() => {
    if (!offersSuggestion) return;
    const onKey = (event: globalThis.KeyboardEvent) => {
      if (event.key !== 'ArrowUp' || event.shiftKey || event.altKey || event.ctrlKey || event.metaKey || event.isComposing) return;
      const focused = document.activeElement as HTMLElement | null;
      if (focused && focused !== document.body && (focused.isContentEditable || /^(INPUT|TEXTAREA|SELECT)$/.test(focused.tagName))) return;
      event.preventDefault();
      setText(suggestion!);
      box.current?.focus();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    const plain = !event.shiftKey && !event.altKey && !event.ctrlKey && !event.metaKey && !event.nativeEvent.isComposing;
    if (event.key === 'ArrowUp' && plain && offersSuggestion) {
      event.preventDefault();
      return setText(suggestion!);
    }
    if (event.key !== 'Enter' || event.shiftKey || event.nativeEvent.isComposing) return;
    event.preventDefault();
    void send();
  };

  return (
    <div ref={zone} data-testid="composer-drop-zone" {...drops.browserHandlers} className="relative mx-4 mb-3 rounded-xl border border-border bg-background p-2">
      {drops.hover && (
        <div className="pointer-events-none absolute inset-0 z-10 flex items-center justify-center rounded-xl border-2 border-dashed border-primary bg-background/90 text-sm text-primary">
          {DROP_TEXT.zone}
        </div>
      )}
      {attachments.length > 0 && (
        <ul className="mb-1 flex flex-wrap gap-1">
          {attachments.map((a) => {
            const preview = attachmentPreview(a);
            return (
              <li key={a.id} data-testid="composer-attachment" data-kind={a.kind} className="flex max-w-56 items-center gap-1 rounded-md bg-muted px-2 py-1 text-xs">
                <button type="button" title={a.name} onClick={() => (a.data_url ? openLightbox(a.data_url) : setPreviewing(preview))} className="flex min-w-0 items-center gap-1 text-left">
                  <span className="h-8 w-8 shrink-0 overflow-hidden rounded bg-background" data-testid="composer-attachment-thumbnail">
                    <AttachmentThumbnail file={attachmentThumbnail(a)} />
                  </span>
                  <span className="truncate">{a.name}</span>
                </button>
                <span className="shrink-0 text-muted-foreground">{attachmentNote(a)}</span>
                <button type="button" aria-label={`移除 ${a.name}`} onClick={() => remove(a.id!)} className="text-muted-foreground hover:text-foreground">
                  <X className="h-3 w-3" />
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <FilePreviewDialog file={previewing} open={previewing !== null} onClose={() => setPreviewing(null)} />
      <textarea
        ref={box}
        data-testid="chat-input"
        rows={2}
        value={text}
        disabled={disabled}
        placeholder={offersSuggestion ? suggestionPlaceholder(suggestion!) : placeholder || COMPOSER_PLACEHOLDER}
        onChange={(event) => {
          setText(event.target.value);
          grow();
        }}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
        className="w-full resize-none bg-transparent px-2 py-1 text-sm text-foreground outline-none placeholder:text-muted-foreground"
      />
      <div className="flex items-center justify-between">
        <div className="flex items-center gap-1">
          {studio ? (
            <button type="button" title={UPLOAD_TEXT.files} aria-label={UPLOAD_TEXT.files} data-testid="upload-menu-trigger" disabled={running} onClick={() => setPicker('tabbed')} className="rounded-md p-1 text-muted-foreground hover:bg-muted disabled:opacity-50">
              <Paperclip className="h-3.5 w-3.5" />
            </button>
          ) : (
            <UploadMenu disabled={running} onFiles={(files) => void add(files)} onResources={() => setPicker('plain')} />
          )}
          <ModelMenu />
          <SkillsMenu agent={agent} />
          <button
            type="button"
            aria-pressed={webSearch}
            title={webSearch ? '智能联网：在需要时自动搜索网络。' : '关闭联网：禁用网络访问。'}
            onClick={() => useUiStore.getState().toggleWebSearch()}
            className={`flex items-center gap-1 rounded-md px-2 py-1 text-xs ${webSearch ? 'bg-primary/10 text-primary' : 'text-muted-foreground'}`}
          >
            <Globe className="h-3.5 w-3.5" />
            联网
          </button>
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
        </div>
        {running ? (
          <button
            type="button"
            onClick={() => {
              queue?.holdAll();
              void conversation?.stop();
            }}
            className="flex items-center gap-1 rounded-md bg-destructive px-3 py-1 text-sm text-destructive-foreground">
            <Square className="h-3.5 w-3.5" />
            停止
          </button>
        ) : (
          <button
            type="button"
            disabled={disabled || sending || reading || !hasContent}
            onClick={() => void send()}
            className="flex items-center gap-1 rounded-md bg-primary px-3 py-1 text-sm text-primary-foreground disabled:opacity-50"
          >
            <Send className="h-3.5 w-3.5" />
            发送
          </button>
        )}
      </div>
      {picker === 'plain' && (
        <ResourcePicker
          addedIds={addedIds}
          onClose={() => setPicker(null)}
          onConfirm={(files) => {
            setPicker(null);
            addResources(files);
          }}
        />
      )}
      {picker === 'tabbed' && (
        <TabbedPicker
          draft={countKinds(attachments.map((a) => fileKind({ name: a.name ?? '', mime: a.mime ?? '' })))}
          addedIds={addedIds}
          onClose={() => setPicker(null)}
          onConfirm={(resources, locals) => {
            setPicker(null);
            addResources(resources);
            void add(locals);
          }}
        />
      )}
    </div>
  );
}
