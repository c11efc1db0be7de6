// The home composer: the text box with "@" employees and example prompts, attachments, send.
import { Paperclip, Send, X } from 'lucide-react';
import { useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type RefObject } from 'react';
import { useUiStore } from '../shell/state';
import { agentDisplayName } from '../shell/state';
import { DROP_TEXT, useAttachments, useDrops } from '../chat';
import { FilePreviewDialog, type PreviewFile } from '../shared/preview';
import { chipPreview, chipTag, moreLabel, moreTitle, VISIBLE_CHIPS, type ChipAttachment } from './attachmentChips';
import { ImageDialog } from './ImageDialog';
import { StudioGallery } from './StudioGallery';
import { DEFAULT_PLACEHOLDER } from './examplePrompts';
import { backspaceMention, mentionCandidates, mentionQuery, pickMention, type Mention } from './mention';
import { useExamplePrompts } from './useExamplePrompts';
import { HOME_DRAFT_KEY, useHomeSend } from './useHomeSend';
import { isHomeImage } from './homeSend';
import type { HomeAgent } from './useMasterAgent';

export const MENTION_LIST_TITLE = '选择数字员工';

interface Attachment extends ChipAttachment {
  id?: string;
  source?: string;
}

function AttachmentChips({ attachments, remove, open }: { attachments: Attachment[]; remove(id: string): void; open(a: Attachment): void }) {
  const [all, setAll] = useState(false);
  if (attachments.length === 0) return null;
  const hidden = all ? 0 : Math.max(0, attachments.length - VISIBLE_CHIPS);
  return (
    <ul className="mb-1 flex flex-wrap gap-1">
      {attachments.slice(0, attachments.length - hidden).map((a) => (
        <li key={a.id} data-testid="home-attachment" className="flex max-w-56 items-center gap-1 rounded-md bg-muted px-2 py-1 text-xs">
          <button type="button" data-testid="home-attachment-open" title={a.name} onClick={() => open(a)} className="flex min-w-0 items-center gap-1">
            {a.data_url ? <img src={a.data_url} alt="" className="h-6 w-6 rounded object-cover" /> : <span className="rounded bg-background px-1 text-[10px] text-muted-foreground">{chipTag(a)}</span>}
            <span className="truncate">{a.name}</span>
          </button>
          <button type="button" aria-label={`移除 ${a.name}`} onClick={() => remove(a.id!)} className="text-muted-foreground hover:text-foreground">
            <X className="h-3 w-3" />
          </button>
        </li>
      ))}
      {hidden > 0 && (
        <li>
          <button type="button" title={moreTitle(hidden)} aria-label={moreTitle(hidden)} onClick={() => setAll(true)} className="rounded-md bg-muted px-2 py-1 text-xs">
            {moreLabel(hidden)}
          </button>
        </li>
      )}
    </ul>
  );
}

/** The composer's inner width, for the gallery to spread over. */
function useWidth(element: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const target = element.current;
    if (!target) return;
    setWidth(target.clientWidth);
    const observer = new ResizeObserver(() => setWidth(target.clientWidth));
    observer.observe(target);
    return () => observer.disconnect();
  }, [element]);
  return width;
}

// the text moves aside for the studio gallery; the mirror moves with it
const CARD_MIN = 80;
const TEXT_INSET = { paddingLeft: 'var(--home-gallery-input-offset, 0.75rem)' };

function MentionMirror({ text, mention }: { text: string; mention: Mention | undefined }) {
  const at = mention ? text.indexOf(mention.text) : -1;
  if (!mention || at < 0) return null;
  return (
    <div aria-hidden style={TEXT_INSET} className="pointer-events-none absolute inset-0 whitespace-pre-wrap break-words p-3 text-base text-transparent">
      {text.slice(0, at)}
      <mark data-testid="home-mention" className="rounded bg-primary/20 text-transparent">
        {mention.text}
      </mark>
      {text.slice(at + mention.text.length)}
    </div>
  );
}

export function HomeComposer({ agents, masterId, studio = false }: { agents: HomeAgent[]; masterId: string | undefined; studio?: boolean }) {
  const draft = useUiStore((s) => s.chatComposerDrafts[HOME_DRAFT_KEY]);
  const text = draft?.text ?? '';
  const attachments = (draft?.attachments ?? []) as Attachment[];
  const [mention, setMention] = useState<Mention>();
  const [caret, setCaret] = useState(0);
  const [highlight, setHighlight] = useState(0);
  const [listClosed, setListClosed] = useState(false);
  const zone = useRef<HTMLDivElement>(null);
  const width = useWidth(zone);
  const [galleryOffset, setGalleryOffset] = useState(0);
  const [previewing, setPreviewing] = useState<PreviewFile | null>(null);
  const [image, setImage] = useState<Attachment | null>(null);
  // a picture opens the small image dialog, anything else the preview dialog
  const open = (a: Attachment) => (a.data_url ? setImage(a) : setPreviewing(chipPreview(a)));
  const box = useRef<HTMLTextAreaElement>(null);
  const picker = useRef<HTMLInputElement>(null);
  const { add, remove, reading } = useAttachments(HOME_DRAFT_KEY, false, isHomeImage);
  const { send, busy } = useHomeSend(masterId, () => setMention(undefined));
  // browser drops and the desktop client's path drops (read through the host, 50 MiB each)
  const drops = useDrops(zone, false, add);
  const examples = useExamplePrompts(text !== '' || attachments.length > 0);

  const query = listClosed ? undefined : mentionQuery(text.slice(0, caret));
  const candidates = query ? mentionCandidates(agents, query.word) : [];
  const canSend = !busy && !reading && (text.trim() !== '' || attachments.length > 0);

  const setText = (value: string, nextCaret = value.length) => {
    const store = useUiStore.getState();
    const current = store.chatComposerDrafts[HOME_DRAFT_KEY];
    if (value || current?.attachments?.length) store.setChatComposerDraft(HOME_DRAFT_KEY, { ...current, text: value });
    else store.clearChatComposerDraft(HOME_DRAFT_KEY);
    setCaret(nextCaret);
    setListClosed(false);
    if (mention && !value.includes(mention.text)) setMention(undefined);
    requestAnimationFrame(() => box.current?.setSelectionRange(nextCaret, nextCaret));
  };

  const pick = (agent: HomeAgent) => {
    const picked = pickMention(text, caret, agent);
    if (!picked) return;
    setMention(picked.mention);
    setText(picked.edit.text, picked.edit.caret);
    setHighlight(0);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (candidates.length > 0) {
      const move = event.key === 'ArrowDown' ? 1 : event.key === 'ArrowUp' ? -1 : 0;
      if (move) {
        event.preventDefault();
        return setHighlight((h) => (h + move + candidates.length) % candidates.length);
      }
      if (event.key === 'Enter' || event.key === 'Tab') {
        event.preventDefault();
        return pick(candidates[highlight % candidates.length]);
      }
      if (event.key === 'Escape') return setListClosed(true);
    }
    if (event.key === 'Tab' && !text && examples.example) {
      event.preventDefault();
      return setText(examples.example);
    }
    if (event.key === 'Backspace') {
      const element = event.currentTarget;
      if (element.selectionStart !== element.selectionEnd) return;
      const edit = backspaceMention(text, element.selectionStart, mention);
      if (edit) {
        event.preventDefault();
        setMention(undefined);
        return setText(edit.text, edit.caret);
      }
    }
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      if (canSend) void send(mention);
    }
  };

  return (
    <div
      ref={zone}
      data-testid="home-composer"
      {...drops.browserHandlers}
      style={studio ? ({ '--home-gallery-input-offset': `${galleryOffset}px` } as CSSProperties) : undefined}
      className="relative w-full max-w-2xl rounded-2xl border border-border bg-background p-2 shadow-sm"
    >
      {drops.hover && <div className="pointer-events-none absolute inset-0 z-10 flex items-center justify-center rounded-2xl bg-primary/10 text-sm text-primary">{DROP_TEXT.zone}</div>}
      {!studio && <AttachmentChips attachments={attachments} remove={remove} open={open} />}
      <div className="relative">
        {studio && (
          <div className="absolute left-1 top-1 z-10">
            <StudioGallery attachments={attachments} onAdd={() => picker.current?.click()} onRemove={remove} onOpen={open} available={Math.max(CARD_MIN, width - 24)} onOffset={setGalleryOffset} />
          </div>
        )}
        <MentionMirror text={text} mention={mention} />
        <textarea
          ref={box}
          data-testid="home-input"
          rows={3}
          value={text}
          placeholder={examples.playing ? examples.placeholder : DEFAULT_PLACEHOLDER}
          onChange={(e) => setText(e.target.value, e.target.selectionStart)}
          onSelect={(e) => setCaret(e.currentTarget.selectionStart)}
          onKeyDown={onKeyDown}
          style={TEXT_INSET}
          className={`relative w-full resize-none ${studio ? 'min-h-28' : ''} bg-transparent p-3 text-base text-foreground outline-none placeholder:text-muted-foreground`}
        />
      </div>
      {candidates.length > 0 && (
        <div role="listbox" aria-label={MENTION_LIST_TITLE} data-testid="mention-list" className="absolute bottom-full left-2 z-20 mb-1 w-72 rounded-lg border border-border bg-popover p-1 text-popover-foreground shadow-lg">
          <div className="px-2 py-1 text-xs text-muted-foreground">{MENTION_LIST_TITLE}</div>
          {candidates.map((agent, index) => (
            <button
              key={agent.id}
              type="button"
              role="option"
              aria-selected={index === highlight % candidates.length}
              onMouseDown={(e) => {
                e.preventDefault();
                pick(agent);
              }}
              className={`flex w-full items-center gap-2 rounded-md px-2 py-1 text-left text-sm ${index === highlight % candidates.length ? 'bg-muted' : ''}`}
            >
              <span aria-hidden>{agent.avatar && !/^(https?:|\/|data:)/.test(agent.avatar) ? agent.avatar : [...agentDisplayName(agent)][0]}</span>
              <span className="font-medium">{agentDisplayName(agent)}</span>
              {agent.description && <span className="truncate text-xs text-muted-foreground">{agent.description}</span>}
            </button>
          ))}
        </div>
      )}
      <div className="flex items-center justify-between px-1">
        <button type="button" aria-label="添加文件" onClick={() => picker.current?.click()} className="rounded-md p-1 text-muted-foreground hover:text-foreground">
          <Paperclip className="h-4 w-4" />
        </button>
        <input
          ref={picker}
          type="file"
          multiple
          hidden
          data-testid="home-file-input"
          onChange={(e) => {
            void add(Array.from(e.target.files ?? []));
            e.target.value = '';
          }}
        />
        <button type="button" aria-label="发送" data-testid="home-send" disabled={!canSend} onClick={() => void send(mention)} className="rounded-full bg-primary p-2 text-primary-foreground disabled:opacity-40">
          <Send className="h-4 w-4" />
        </button>
      </div>
      <FilePreviewDialog file={previewing} open={previewing !== null} onClose={() => setPreviewing(null)} />
      <ImageDialog image={image} onClose={() => setImage(null)} />
    </div>
  );
}
