// Video or audio through the source order; a stream that does not start in 15 s falls to the bytes.
import { useEffect, useState } from 'react';
import { fetchBytes, fileRawUrl } from '../../shell/api';
import { connection } from '../../shell/session';
import { firstMediaSource, mediaLoadingText, nextMediaSource, STREAM_START_LIMIT_MS, type MediaSource } from './mediaSource';

interface Props {
  kind: 'video' | 'audio';
  fileId: string;
  size?: number;
  ossUrl?: string;
}

function useBlobSource(active: boolean, fileId: string, onFail: () => void) {
  const [state, setState] = useState<{ url: string; loaded: number; total: number }>({ url: '', loaded: 0, total: 0 });
  useEffect(() => {
    if (!active) return;
    const abort = new AbortController();
    let url = '';
    fetchBytes(fileRawUrl(fileId), { signal: abort.signal, onProgress: (loaded, total) => setState((current) => ({ ...current, loaded, total })) }).then(
      (reply) => {
        if (!reply.ok) return onFail();
        url = URL.createObjectURL(reply.blob);
        setState((current) => ({ ...current, url }));
      },
      () => !abort.signal.aborted && onFail(),
    );
    return () => {
      abort.abort();
      if (url) URL.revokeObjectURL(url);
    };
    // one fetch per activation
  }, [active, fileId]);
  return state;
}

export function MediaPlayer({ kind, fileId, size, ossUrl }: Props) {
  const [source, setSource] = useState<MediaSource>(() => firstMediaSource(connection.isRelay(), ossUrl));
  const [playing, setPlaying] = useState(false);
  const fail = () => setSource((current) => nextMediaSource(current));
  const blob = useBlobSource(source === 'blob', fileId, fail);
  useEffect(() => {
    if (source !== 'stream' || playing) return;
    const timer = setTimeout(fail, STREAM_START_LIMIT_MS);
    return () => clearTimeout(timer);
  }, [source, playing]);
  if (source === 'failed') return <p className="text-sm">{kind === 'video' ? '视频加载失败' : '音频加载失败'}</p>;
  if (source === 'blob' && !blob.url) return <p className="text-sm text-muted-foreground">{mediaLoadingText(kind, blob.loaded, blob.total, size)}</p>;
  const src = source === 'oss' ? ossUrl! : source === 'stream' ? fileRawUrl(fileId) : blob.url;
  const common = { src, controls: true, onError: fail, onPlaying: () => setPlaying(true), 'data-source': source };
  return kind === 'video' ? <video {...common} autoPlay className="max-h-full max-w-full" /> : <audio {...common} className="w-full" />;
}
