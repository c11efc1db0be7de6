import { useEffect, useRef, useState } from 'react';
import { optimisePrompt } from '../generation/optimiser';
import { filterMentions, mentionQuery, parseTokens, type MentionEntry } from './tokens';

const LIST_CLOSE_MS = 120;

/** Chips are built with DOM calls and `textContent`: titles and texts may come from anyone. */
function chip(entry: MentionEntry | undefined, nodeId: string): HTMLSpanElement {
  const span = document.createElement('span');
  span.contentEditable = 'false';
  span.dataset.nodeId = nodeId;
  span.className = 'composer-chip';
  span.textContent = entry ? `@${entry.label}` : '@?';
  return span;
}

function fill(field: HTMLElement, text: string, entries: readonly MentionEntry[]) {
  field.replaceChildren();
  for (const segment of parseTokens(text)) {
    if ('nodeId' in segment) field.append(chip(entries.find((e) => e.nodeId === segment.nodeId), segment.nodeId));
    else field.append(document.createTextNode(segment.text));
  }
}

/** The field's text with chips as tokens; line breaks from Enter count as newlines. */
function serialise(node: Node): string {
  let out = '';
  node.childNodes.forEach((child) => {
    if (child.nodeType === Node.TEXT_NODE) out += child.textContent ?? '';
    else if (child instanceof HTMLElement && child.dataset.nodeId) out += `@[node:${child.dataset.nodeId}]`;
    else if (child instanceof HTMLBRElement) out += '\n';
    else if (child instanceof HTMLElement) out += (out && !out.endsWith('\n') ? '\n' : '') + serialise(child);
  });
  return out;
}

function textBeforeCaret(): { node: Text; offset: number; before: string } | null {
  const selection = window.getSelection();
  if (!selection || selection.rangeCount === 0 || !selection.isCollapsed) return null;
  const node = selection.anchorNode;
  if (!(node instanceof Text)) return null;
  return { node, offset: selection.anchorOffset, before: (node.textContent ?? '').slice(0, selection.anchorOffset) };
}

export interface ComposerProps {
  value: string;
  entries: MentionEntry[];
  onChange(text: string): void;
}

/** "组装提示词": prompt text with @ references to connected inputs, stored as tokens as you type. */
export function Composer({ value, entries, onChange }: ComposerProps) {
  const field = useRef<HTMLDivElement>(null);
  const frame = useRef(0);
  const pending = useRef<string | null>(null);
  const latest = useRef(onChange);
  latest.current = onChange;
  const [query, setQuery] = useState<string | null>(null);
  const [active, setActive] = useState(0);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const matches = query === null ? [] : filterMentions(entries, query);

  useEffect(() => {
    if (field.current) fill(field.current, value, entries);
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  const flush = () => {
    cancelAnimationFrame(frame.current);
    if (pending.current !== null) latest.current(pending.current);
    pending.current = null;
  };
  useEffect(() => () => flush(), []); // eslint-disable-line react-hooks/exhaustive-deps

  // Closing the composer cancels an optimisation silently.
  const optimising = useRef<AbortController | null>(null);
  const [busy, setBusy] = useState(false);
  useEffect(() => () => optimising.current?.abort(), []);

  /** The field follows the stream, one redraw and one write per frame. */
  const showStreamed = (text: string) => {
    pending.current = text;
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(() => {
      if (field.current && pending.current !== null) fill(field.current, pending.current, latestEntries.current);
      flush();
    });
  };
  const latestEntries = useRef(entries);
  latestEntries.current = entries;

  const optimise = async () => {
    if (busy) return;
    const controller = new AbortController();
    optimising.current = controller;
    setBusy(true);
    const text = field.current ? serialise(field.current) : '';
    await optimisePrompt(text.trim() ? text : value, showStreamed, controller.signal);
    if (optimising.current === controller) {
      optimising.current = null;
      setBusy(false);
    }
  };

  /** One write per frame while typing. */
  const changed = () => {
    if (!field.current) return;
    pending.current = serialise(field.current);
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(flush);
    const caret = textBeforeCaret();
    const typed = caret ? mentionQuery(caret.before) : null;
    setQuery(typed);
    setActive(0);
  };

  const insert = (entry: MentionEntry) => {
    const caret = textBeforeCaret();
    if (!caret || query === null) return;
    const start = caret.offset - query.length - 1;
    const after = caret.node.splitText(caret.offset);
    caret.node.textContent = (caret.node.textContent ?? '').slice(0, start);
    const space = document.createTextNode(' ');
    after.before(chip(entry, entry.nodeId), space);
    const range = document.createRange();
    range.setStart(space, 1);
    range.collapse(true);
    window.getSelection()?.removeAllRanges();
    window.getSelection()?.addRange(range);
    setQuery(null);
    changed();
    setQuery(null);
  };

  return (
    <div className="relative flex flex-col gap-1" data-canvas-no-zoom="" data-canvas-shortcuts-ignore="">
      <div className="flex items-center justify-between">
        <span className="text-xs font-medium">组装提示词</span>
        <button type="button" data-testid="composer-optimise" disabled={busy} onClick={() => void optimise()} className="rounded px-1.5 text-xs text-[var(--ic-primary)] hover:bg-[var(--ic-hover)] disabled:opacity-50">
          一键优化
        </button>
      </div>
      <div className="text-[11px] text-[var(--ic-muted)]">@ 引用已连接资产，发送前按当前连接重新编号</div>
      <div
        ref={field}
        role="textbox"
        aria-multiline="true"
        aria-label="组装提示词"
        data-testid="composer-field"
        data-placeholder="输入提示词，按 @ 引用连接的图片或文本"
        contentEditable
        suppressContentEditableWarning
        className="composer-field min-h-20 whitespace-pre-wrap break-words rounded border border-[var(--ic-node-border)] p-2 text-sm outline-none"
        onInput={(e) => !(e.nativeEvent as InputEvent).isComposing && changed()}
        onCompositionEnd={changed}
        onKeyDown={(e) => {
          if (e.nativeEvent.isComposing || query === null || matches.length === 0) return;
          if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
            e.preventDefault();
            setActive((i) => (i + (e.key === 'ArrowDown' ? 1 : matches.length - 1)) % matches.length);
          } else if (e.key === 'Enter') {
            e.preventDefault();
            insert(matches[active]);
          } else if (e.key === 'Escape') {
            e.preventDefault();
            setQuery(null);
          }
        }}
        onPaste={(e) => {
          e.preventDefault();
          document.execCommand('insertText', false, e.clipboardData.getData('text/plain'));
        }}
        onFocus={() => closeTimer.current && clearTimeout(closeTimer.current)}
        onBlur={() => {
          flush();
          closeTimer.current = setTimeout(() => setQuery(null), LIST_CLOSE_MS);
        }}
      />
      {query !== null && matches.length > 0 && (
        <ul role="listbox" data-testid="mention-list" className="absolute left-0 top-full z-30 mt-1 w-full rounded border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-xs shadow">
          {matches.map((entry, i) => (
            <li key={entry.nodeId} role="option" aria-selected={i === active}>
              <button type="button" className={`w-full rounded px-2 py-1 text-left ${i === active ? 'bg-[var(--ic-hover)]' : ''}`} onMouseDown={(e) => e.preventDefault()} onClick={() => insert(entry)}>
                {entry.label} · {entry.title}
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
