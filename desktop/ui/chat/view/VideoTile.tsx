import { useState } from 'react';
import { imgSrc } from '../../shell/api';
import { useUiStore } from '../../shell/state';

const TEXT = {
  play: (name?: string) => (name ? `播放视频 ${name}` : '播放视频'),
  failed: '视频加载失败，请到资源库查看',
  openLibrary: '打开资源库',
  title: '生成视频',
};

// Raw addresses carry the hub token in relay mode; no referrer may leak it.
const NO_REFERRER = { referrerPolicy: 'no-referrer' } as Record<string, string>;

export function VideoTile({ source, name }: { source: string; name?: string }) {
  const [playing, setPlaying] = useState(false);
  const [failed, setFailed] = useState(false);
  const url = imgSrc(source);
  if (failed) {
    return (
      <div className="my-2 rounded-md border border-zinc-200 p-3 text-sm dark:border-zinc-700" data-video-failed="">
        <div>{TEXT.failed}</div>
        <button type="button" className="mt-1 text-xs underline" onClick={() => useUiStore.getState().setTab('files')}>
          {TEXT.openLibrary}
        </button>
      </div>
    );
  }
  return (
    <figure className="relative my-2 w-full max-w-[360px]">
      <video
        src={playing ? url : `${url}#t=0.1`}
        controls={playing}
        autoPlay={playing}
        preload="metadata"
        {...NO_REFERRER}
        onError={() => setFailed(true)}
        className="aspect-[9/16] w-full rounded bg-black object-contain"
      />
      {!playing && (
        <button type="button" aria-label={TEXT.play(name)} title={TEXT.play(name)} className="absolute inset-0 flex items-center justify-center text-4xl text-white" onClick={() => setPlaying(true)}>
          ▶
        </button>
      )}
      {name && <figcaption className="mt-1 text-xs text-zinc-500">{name}</figcaption>}
    </figure>
  );
}

export function GeneratedVideos({ videos }: { videos: string[] }) {
  if (videos.length === 0) return null;
  return (
    <div className="my-2" data-generated-videos="">
      <div className="mb-1 text-xs text-zinc-500">{TEXT.title}</div>
      {videos.map((source) => (
        <VideoTile key={source} source={source} />
      ))}
    </div>
  );
}
