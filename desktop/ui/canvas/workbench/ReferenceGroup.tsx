// One group of a workbench's references: add by upload, drop or clipboard; reorder; remove.
import { useRef, useState, type ReactNode } from 'react';
import { smallButtonClass } from '../pages/PageDialog';

export interface ReferenceTile {
  id: string;
  label: string;
  preview: ReactNode;
}

interface ReferenceGroupProps {
  title: string;
  testId: string;
  tiles: ReferenceTile[];
  empty: string;
  dropping: string;
  accept: string;
  onFiles(files: File[]): void;
  onMove(id: string, step: -1 | 1): void;
  onRemove(id: string): void;
  /** "剪切板", where the group reads pictures from the clipboard. */
  onClipboard?(): void;
  /** Further header buttons. */
  actions?: ReactNode;
  removeLabel?: string;
}

export function ReferenceGroup({ title, testId, tiles, empty, dropping, accept, onFiles, onMove, onRemove, onClipboard, actions, removeLabel = '移除参考图' }: ReferenceGroupProps) {
  const [over, setOver] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  return (
    <section
      data-testid={testId}
      className={`flex flex-col gap-2 rounded-lg border p-3 ${over ? 'border-primary' : 'border-border'}`}
      onDragOver={(event) => {
        event.preventDefault();
        setOver(true);
      }}
      onDragLeave={() => setOver(false)}
      onDrop={(event) => {
        event.preventDefault();
        setOver(false);
        onFiles([...event.dataTransfer.files]);
      }}
    >
      <div className="flex items-center gap-2">
        <h2 className="text-sm font-semibold">{title}</h2>
        <span className="ml-auto flex gap-1">
          {actions}
          {onClipboard && (
            <button type="button" className={smallButtonClass} onClick={onClipboard}>
              剪切板
            </button>
          )}
          <button type="button" className={smallButtonClass} onClick={() => input.current?.click()}>
            上传
          </button>
        </span>
        <input
          ref={input}
          hidden
          type="file"
          accept={accept}
          multiple
          data-testid={`${testId}-input`}
          onChange={(event) => {
            const files = [...(event.target.files ?? [])];
            event.target.value = '';
            onFiles(files);
          }}
        />
      </div>
      {tiles.length === 0 ? (
        <p className="py-4 text-center text-xs text-muted-foreground">{over ? dropping : empty}</p>
      ) : (
        <ul className="flex flex-wrap gap-2">
          {tiles.map((tile) => (
            <li key={tile.id} data-testid={`${testId}-tile`} className="flex flex-col items-center gap-1 text-xs">
              {tile.preview}
              <span>{tile.label}</span>
              <span className="flex gap-1">
                <button type="button" aria-label="左移" className={smallButtonClass} onClick={() => onMove(tile.id, -1)}>
                  ←
                </button>
                <button type="button" aria-label="右移" className={smallButtonClass} onClick={() => onMove(tile.id, 1)}>
                  →
                </button>
                <button type="button" aria-label={removeLabel} title={removeLabel} className={smallButtonClass} onClick={() => onRemove(tile.id)}>
                  ✕
                </button>
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
