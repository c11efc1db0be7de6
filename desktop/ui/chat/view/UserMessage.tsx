import { useState } from 'react';
import { beijingClock } from '../../shared/time/beijing';
import { imgSrc } from '../../shell/api';
import type { AnsweredQuestion } from '../../shell/questions';
import type { ChatMessage } from '../engine';
import { copyText } from './actions';
import { openLightbox } from '../../shared/lightbox';
import { PersistStatus } from './PersistStatus';
import { prepareBody } from './prepare';
import { VIEW_TEXT } from './texts';
import type { MessageViewProps } from './types';
import { userImages } from './userImages';

function AnsweredCard({ answers }: { answers: AnsweredQuestion[] }) {
  return (
    <div className="rounded-lg bg-zinc-100 px-3 py-2 text-sm dark:bg-zinc-800 dark:text-zinc-100" data-answered="">
      {answers.map((answer, index) => {
        const firstLine = answer.question.split('\n')[0];
        const cut = firstLine !== answer.question;
        return (
          <div key={index}>
            <span title={cut ? VIEW_TEXT.expandFull : undefined}>{cut ? `${firstLine} …` : firstLine}</span>
            <div className="text-zinc-700 dark:text-zinc-200">
              {answer.parts.length === 0
                ? VIEW_TEXT.skipped
                : answer.parts.map((part, at) => (
                    <span key={at}>
                      {at > 0 && '、'}
                      {part.text}
                      {part.recommended && <span className="ml-1 rounded bg-amber-100 px-1 text-xs text-amber-800 dark:bg-amber-900 dark:text-amber-200">{VIEW_TEXT.recommended}</span>}
                    </span>
                  ))}
            </div>
          </div>
        );
      })}
    </div>
  );
}

function EditBox({ initial, onCancel, onSend }: { initial: string; onCancel: () => void; onSend: (text: string) => void }) {
  const [text, setText] = useState(initial);
  return (
    <div className="flex w-full flex-col gap-1">
      <textarea rows={3} value={text} onChange={(event) => setText(event.target.value)} className="rounded border p-2 text-sm dark:bg-zinc-900" />
      <div className="flex justify-end gap-2 text-sm">
        <button type="button" onClick={onCancel}>
          {VIEW_TEXT.cancel}
        </button>
        <button type="button" disabled={!text.trim()} onClick={() => onSend(text)}>
          {VIEW_TEXT.send}
        </button>
      </div>
    </div>
  );
}

function SupplementBox({ onCancel, onSend }: { onCancel: () => void; onSend: (text: string) => void }) {
  const [text, setText] = useState('');
  const submit = () => text.trim() && onSend(text.trim());
  return (
    <div className="flex w-full flex-col gap-1">
      <input
        aria-label={VIEW_TEXT.supplementLabel}
        placeholder={VIEW_TEXT.supplementPlaceholder}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.nativeEvent.isComposing) submit();
          if (event.key === 'Escape') onCancel();
        }}
        className="rounded border p-2 text-sm dark:bg-zinc-900"
      />
      <div className="flex justify-end gap-2 text-sm">
        <button type="button" onClick={onCancel}>
          {VIEW_TEXT.cancel}
        </button>
        <button type="button" disabled={!text.trim()} onClick={submit}>
          {VIEW_TEXT.send}
        </button>
      </div>
    </div>
  );
}

const isWechat = (message: ChatMessage) => /weixin|wechat/i.test(message.channelPlatform ?? '');

export function UserMessage({ message, conversation, viewOnly, onSupplement }: MessageViewProps) {
  const [mode, setMode] = useState<'view' | 'edit' | 'supplement'>('view');
  const prepared = prepareBody(message);
  const images = userImages(message);
  const columns = images.length === 2 || images.length === 4 ? 'grid-cols-2' : 'grid-cols-3';
  return (
    <div className="group ml-auto flex max-w-[78%] flex-col items-end gap-1" data-testid="chat-message" data-role="user" data-message-id={message.id}>
      <div className="flex items-center gap-2 text-xs text-zinc-500">
        {isWechat(message) && <span>{VIEW_TEXT.fromWechat}</span>}
        {message.supplementOf && <span className="rounded bg-zinc-100 px-1 dark:bg-zinc-800">{VIEW_TEXT.supplement}</span>}
        <span>{beijingClock(message.createdAt)}</span>
      </div>
      {images.length === 1 && (
        <button type="button" className="flex max-w-[60%] justify-end" onClick={() => openLightbox(imgSrc(images[0]))}>
          <img src={imgSrc(images[0])} alt={VIEW_TEXT.viewImage(1)} referrerPolicy="no-referrer" className="max-h-44 max-w-full rounded" />
        </button>
      )}
      {images.length > 1 && (
        <div className={`grid gap-1 ${columns}`}>
          {images.map((source, index) => (
            <button key={source} type="button" title={VIEW_TEXT.viewImage(index + 1)} onClick={() => openLightbox(imgSrc(source), images.map(imgSrc))}>
              <img src={imgSrc(source)} alt={VIEW_TEXT.viewImage(index + 1)} referrerPolicy="no-referrer" className="h-24 w-24 rounded object-cover" />
            </button>
          ))}
        </div>
      )}
      {mode === 'edit' ? (
        <EditBox
          initial={message.content}
          onCancel={() => setMode('view')}
          onSend={(text) => {
            setMode('view');
            void conversation?.editMessage(message.id, text);
          }}
        />
      ) : prepared.answered ? (
        <AnsweredCard answers={prepared.answered} />
      ) : (
        prepared.showBody && <div className="whitespace-pre-wrap break-words rounded-lg bg-zinc-100 px-3 py-2 text-sm dark:bg-zinc-800 dark:text-zinc-100">{prepared.body}</div>
      )}
      {mode === 'supplement' && onSupplement && (
        <SupplementBox
          onCancel={() => setMode('view')}
          onSend={(text) => {
            setMode('view');
            onSupplement(message, text);
          }}
        />
      )}
      <PersistStatus message={message} conversation={conversation} />
      {mode === 'view' && (
        <div className="flex gap-2 text-xs text-zinc-500 opacity-0 group-hover:opacity-100 focus-within:opacity-100" data-snapshot-ignore="">
          {message.content.trim() && (
            <button type="button" onClick={() => void copyText(message.content)}>
              {VIEW_TEXT.copy}
            </button>
          )}
          {onSupplement && (
            <button type="button" onClick={() => setMode('supplement')}>
              {VIEW_TEXT.supplement}
            </button>
          )}
          {!viewOnly && (
            <>
              <button type="button" onClick={() => setMode('edit')}>
                {VIEW_TEXT.edit}
              </button>
              <button type="button" onClick={() => void conversation?.removeMessage(message.id)}>
                {VIEW_TEXT.remove}
              </button>
            </>
          )}
        </div>
      )}
    </div>
  );
}
