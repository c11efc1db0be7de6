import { useState } from 'react';
import { imgSrc } from '../../shell/api';
import { openLightbox } from '../../shared/lightbox';
import { chooseCandidateText, COLLAPSED_IMAGES, type GenerationProgress } from './generatedMedia';

const TEXT = {
  title: '生成图片',
  tile: (n: number) => `查看生成图片 ${n}`,
  expand: '展开查看全部图片',
  collapse: '收起全部图片',
  choose: '用这张',
  generating: '图片生成中',
  waiting: '生成中…',
};

// Raw file addresses carry the hub token in relay mode; no referrer may leak it.
const TILE = 'aspect-square w-full rounded object-cover';

export interface GeneratedImagesProps {
  images: string[];
  /** Present when the images are candidates the user may pick. */
  onChoose?: (text: string) => void;
}

export function GeneratedImages({ images, onChoose }: GeneratedImagesProps) {
  const [all, setAll] = useState(false);
  if (images.length === 0) return null;
  const shown = all ? images : images.slice(0, COLLAPSED_IMAGES);
  return (
    <div className="my-2" data-generated-images="">
      <div className="mb-1 text-xs text-zinc-500">{TEXT.title}</div>
      <div className={`grid max-w-md gap-2 ${shown.length >= 4 ? 'grid-cols-4' : 'grid-cols-2'}`}>
        {shown.map((source, index) => (
          <div key={source} className="flex flex-col gap-1">
            <button type="button" title={TEXT.tile(index + 1)} aria-label={TEXT.tile(index + 1)} onClick={() => openLightbox(imgSrc(source), images.map(imgSrc))}>
              <img src={imgSrc(source)} alt={TEXT.tile(index + 1)} referrerPolicy="no-referrer" className={TILE} />
            </button>
            {onChoose && (
              <button type="button" className="text-xs underline" onClick={() => onChoose(chooseCandidateText(index + 1, source))}>
                {TEXT.choose}
              </button>
            )}
          </div>
        ))}
      </div>
      {images.length > COLLAPSED_IMAGES && (
        <button type="button" className="mt-1 text-xs underline" onClick={() => setAll(!all)}>
          {all ? TEXT.collapse : TEXT.expand}
        </button>
      )}
    </div>
  );
}

export function GenerationTiles({ progress }: { progress: GenerationProgress }) {
  return (
    <div className="my-2" data-generation-progress="">
      <div className="mb-1 text-xs text-zinc-500">{TEXT.generating}</div>
      <div className="grid max-w-md grid-cols-4 gap-2">
        {progress.images.map((source, index) => (
          <img key={source} src={imgSrc(source)} alt={TEXT.tile(index + 1)} referrerPolicy="no-referrer" className={TILE} />
        ))}
        {Array.from({ length: progress.waiting }, (_, index) => (
          <div key={index} className="flex aspect-square items-center justify-center rounded bg-zinc-100 text-xs text-zinc-500 dark:bg-zinc-800">
            {TEXT.waiting}
          </div>
        ))}
      </div>
    </div>
  );
}
