// The queued messages above the composer: order, edit, delete, send now or steer, withdraw.
import { useState, type KeyboardEvent } from 'react';
import type { QueueItem } from './queueModel';
import type { SendQueueControls } from './useSendQueue';
import * as T from './texts';

function EditRow({ item, queue }: { item: QueueItem; queue: SendQueueControls }) {
  const [text, setText] = useState(item.text);
  const onKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.nativeEvent.isComposing) return;
    if (event.key === 'Enter') queue.saveEdit(item.id, text);
    if (event.key === 'Escape') queue.cancelEdit(item.id);
  };
  return (
    <span className="flex flex-1 items-center gap-1">
      <span className="text-xs text-muted-foreground">{T.EDITING}</span>
      <input autoFocus aria-label={T.EDIT_LABEL} value={text} onChange={(e) => setText(e.target.value)} onKeyDown={onKey} className="min-w-0 flex-1 rounded border border-border bg-background px-1 text-sm" />
      <button type="button" onClick={() => queue.saveEdit(item.id, text)} className="text-xs text-primary">
        {T.SAVE}
      </button>
      <button type="button" onClick={() => queue.cancelEdit(item.id)} className="text-xs text-muted-foreground">
        {T.CANCEL_EDIT}
      </button>
    </span>
  );
}

function SteerState({ item, queue }: { item: QueueItem; queue: SendQueueControls }) {
  if (item.steer === 'inserting')
    return (
      <span className="text-xs text-muted-foreground">
        {T.INSERTING}
        <button type="button" onClick={() => queue.withdraw(item)} className="ml-1 text-primary">
          {T.WITHDRAW}
        </button>
      </span>
    );
  if (item.steer === 'withdrawing') return <span className="text-xs text-muted-foreground">{T.WITHDRAWING}</span>;
  if (item.steer === 'applying') return <span className="text-xs text-muted-foreground">{T.TOO_LATE}</span>;
  if (item.steer === 'held') return <span className="text-xs text-amber-600">{T.HELD}</span>;
  return null;
}

export function QueueList({ queue, running }: { queue: SendQueueControls; running: boolean }) {
  const [dragged, setDragged] = useState<string>();
  if (queue.items.length === 0) return null;
  return (
    <section data-testid="send-queue" className="mx-4 mb-1 rounded-lg border border-border bg-muted/40 p-2 text-sm">
      <header className="mb-1 text-xs text-muted-foreground">{T.queueHeader(queue.items.length)}</header>
      <ol className="flex flex-col gap-1">
        {queue.items.map((item, index) => {
          const steering = item.steer && item.steer !== 'held';
          return (
            <li
              key={item.id}
              data-testid="queue-item"
              data-steer={item.steer ?? ''}
              draggable={!item.editing}
              onDragStart={() => setDragged(item.id)}
              onDragOver={(e) => e.preventDefault()}
              onDrop={() => dragged && dragged !== item.id && queue.dropOnto(dragged, item.id)}
              className="group flex items-center gap-2 rounded bg-background px-2 py-1"
            >
              <span className="w-4 text-xs text-muted-foreground">{index + 1}</span>
              {item.editing ? (
                <EditRow item={item} queue={queue} />
              ) : (
                <>
                  <span className="min-w-0 flex-1 truncate">{item.text}</span>
                  {item.localOnly && (
                    <span title={T.PASTED_IMAGE_TITLE} className="text-xs text-amber-600">
                      {T.PASTED_IMAGE}
                    </span>
                  )}
                  <SteerState item={item} queue={queue} />
                  {!steering && (
                    <span className="flex gap-1 text-xs">
                      <button type="button" onClick={() => queue.moveUp(item.id)} disabled={index === 0}>
                        {T.MOVE_UP}
                      </button>
                      <button type="button" onClick={() => queue.moveDown(item.id)} disabled={index === queue.items.length - 1}>
                        {T.MOVE_DOWN}
                      </button>
                      <button type="button" onClick={() => queue.moveToFront(item.id)} disabled={index === 0}>
                        {T.MOVE_FRONT}
                      </button>
                      <button type="button" onClick={() => queue.startEdit(item.id)}>
                        {T.EDIT}
                      </button>
                      <button type="button" onClick={() => queue.remove(item.id)}>
                        {T.DELETE}
                      </button>
                      <button type="button" onClick={() => queue.sendNow(item)} className="text-primary">
                        {running ? T.INSERT_NOW : T.SEND_NOW}
                      </button>
                    </span>
                  )}
                </>
              )}
            </li>
          );
        })}
      </ol>
    </section>
  );
}
