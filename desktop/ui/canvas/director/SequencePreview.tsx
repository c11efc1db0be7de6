import { useMemo, useState } from 'react';
import type { CanvasNode } from '../documents/types';
import { isMediaContent, referrerPolicyFor } from '../editor/nodes/mediaContent';
import { cueAt, subtitleCues } from './cues';
import { shotLengthMs, twoDigits } from './shotNodes';

const contentOf = (shot: CanvasNode | undefined): string => (typeof shot?.metadata.content === 'string' ? shot.metadata.content : '');

/** "序列预览": plays the shots with video in order, each into the next, with the subtitle cue on top. */
export function SequencePreview({ shots, onClose }: { shots: CanvasNode[]; onClose(): void }) {
  const playable = useMemo(() => shots.filter((s) => isMediaContent(contentOf(s))), [shots]);
  const [index, setIndex] = useState(0);
  const [realMs, setRealMs] = useState<number | undefined>(undefined);
  const [nowMs, setNowMs] = useState(0);
  const shot = playable[index];
  const subtitle = typeof shot?.metadata.shotSubtitle === 'string' ? shot.metadata.shotSubtitle : '';
  const cues = useMemo(() => (shot ? subtitleCues(subtitle, shotLengthMs(shot.metadata, realMs)) : []), [shot, subtitle, realMs]);
  if (!shot) return null;
  const next = () => {
    if (index + 1 >= playable.length) return onClose();
    setIndex(index + 1);
    setRealMs(undefined);
    setNowMs(0);
  };
  const following = contentOf(playable[index + 1]);
  const cue = cueAt(cues, nowMs);
  return (
    <div role="dialog" aria-modal="true" data-testid="sequence-preview" className="fixed inset-0 z-40 flex items-center justify-center bg-black/70" onClick={onClose}>
      <div className="flex w-[min(90vw,960px)] flex-col gap-2 rounded-xl bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)]" onClick={(e) => e.stopPropagation()}>
        <header className="flex items-center">
          <span data-testid="sequence-title">
            序列预览 · 镜头 {twoDigits(shot.metadata.shotNumber)}({index + 1}/{playable.length})
          </span>
          <span className="flex-1" />
          <button type="button" aria-label="关闭" onClick={onClose}>
            ×
          </button>
        </header>
        <div className="relative">
          <video
            key={shot.id}
            data-testid="sequence-video"
            src={contentOf(shot)}
            autoPlay
            controls
            className="max-h-[70vh] w-full bg-black"
            onLoadedMetadata={(e) => Number.isFinite(e.currentTarget.duration) && e.currentTarget.duration > 0 && setRealMs(e.currentTarget.duration * 1000)}
            onTimeUpdate={(e) => setNowMs(e.currentTarget.currentTime * 1000)}
            onEnded={next}
            {...{ referrerPolicy: referrerPolicyFor(contentOf(shot)) }}
          />
          {cue && (
            <div data-testid="sequence-cue" className="pointer-events-none absolute inset-x-0 bottom-12 text-center text-lg text-white [text-shadow:0_1px_3px_#000]">
              {cue.text}
            </div>
          )}
        </div>
        {following && <link rel="preload" as="video" href={following} />}
      </div>
    </div>
  );
}
