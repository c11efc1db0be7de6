import { lazy, Suspense, useRef, useState, useSyncExternalStore } from 'react';
import { LazyMarkdown } from '../../../shared/markdown';
import { isKnownNodeType, nodeTypeVersion, subscribeNodeTypes } from '../../documents/nodeTypes';
import type { CanvasNode } from '../../documents/types';
import { pluginBodiesVersion, pluginBodyOf, subscribePluginBodies } from '../../plugins/bodySources';
import { MergeBody } from '../merge/MergeBody';
import { clockText, imageInfo, isMediaContent, referrerPolicyFor } from './mediaContent';

const sizeText = (size: unknown): string => {
  const match = typeof size === 'string' ? /^(\d+)x(\d+)$/.exec(size) : null;
  return match ? `${match[1]} × ${match[2]}` : '1024 × 1024';
};

function Placeholder({ label, detail }: { label: string; detail?: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-1 text-sm text-[var(--ic-muted)]">
      <span>{label}</span>
      {detail && <span className="text-xs">{detail}</span>}
    </div>
  );
}

function PlainText({ text }: { text: string }) {
  return <div className="h-full overflow-auto whitespace-pre-wrap break-words p-2 text-sm">{text}</div>;
}

function ImageBody({ node, showInfo }: { node: CanvasNode; showInfo: boolean }) {
  const { content } = node.metadata;
  if (!isMediaContent(content)) return content ? <PlainText text={String(content)} /> : <Placeholder label="图片节点" detail={sizeText(node.metadata.size)} />;
  const info = showInfo ? imageInfo(node.metadata.naturalWidth, node.metadata.naturalHeight, node.metadata.bytes) : null;
  return (
    <div className="relative h-full w-full">
      <img src={content} alt={node.title} loading="lazy" decoding="async" draggable={false} referrerPolicy={referrerPolicyFor(content)} className="h-full w-full object-contain" />
      {info && (
        <span title="图片信息" className="absolute bottom-1 left-1 rounded bg-black/60 px-1.5 text-[11px] text-white">
          {info}
        </span>
      )}
    </div>
  );
}

function VideoBody({ node }: { node: CanvasNode }) {
  const ref = useRef<HTMLVideoElement>(null);
  const [playing, setPlaying] = useState(false);
  const [time, setTime] = useState(0);
  const { content, posterUrl, durationMs } = node.metadata;
  const [duration, setDuration] = useState(typeof durationMs === 'number' ? durationMs / 1000 : 0);
  if (!isMediaContent(content)) return content ? <PlainText text={String(content)} /> : <Placeholder label="视频节点" detail={sizeText(node.metadata.size)} />;
  const toggle = () => {
    const video = ref.current;
    if (!video) return;
    if (video.paused) void video.play().catch(() => setPlaying(false));
    else video.pause();
  };
  return (
    <div className="flex h-full flex-col">
      <video
        ref={ref}
        src={content}
        poster={typeof posterUrl === 'string' ? posterUrl : undefined}
        preload="none"
        playsInline
        className="min-h-0 flex-1 bg-black object-contain"
        onPlay={() => setPlaying(true)}
        onPause={() => setPlaying(false)}
        onTimeUpdate={(e) => setTime(e.currentTarget.currentTime)}
        onLoadedMetadata={(e) => Number.isFinite(e.currentTarget.duration) && setDuration(e.currentTarget.duration)}
        {...{ referrerPolicy: referrerPolicyFor(content) }}
      />
      <div className="flex items-center gap-2 px-2 py-1 text-xs" data-canvas-no-zoom="" onPointerDown={(e) => e.stopPropagation()}>
        <button type="button" onClick={toggle} aria-label={playing ? '暂停' : '播放'}>
          {playing ? '❚❚' : '▶'}
        </button>
        <input
          type="range"
          aria-label="拖动定位"
          title="拖动定位"
          min={0}
          max={duration || 0}
          step={0.1}
          value={time}
          className="flex-1"
          onChange={(e) => {
            if (ref.current) ref.current.currentTime = Number(e.target.value);
            setTime(Number(e.target.value));
          }}
        />
        <span>
          {clockText(time)} / {clockText(duration)}
        </span>
      </div>
    </div>
  );
}

function AudioBody({ node }: { node: CanvasNode }) {
  const { content } = node.metadata;
  return (
    <div className="flex h-full flex-col justify-center gap-2 p-2 text-sm">
      <span>{isMediaContent(content) ? '音频' : '音频节点'}</span>
      {isMediaContent(content) && (
        <audio src={content} controls preload="none" className="w-full" data-canvas-no-zoom="" onPointerDown={(e) => e.stopPropagation()} {...{ referrerPolicy: referrerPolicyFor(content) }} />
      )}
    </div>
  );
}

function TextBody({ node, onGenerate }: { node: CanvasNode; onGenerate?: () => void }) {
  const fontSize = typeof node.metadata.fontSize === 'number' ? node.metadata.fontSize : 14;
  const text = typeof node.metadata.content === 'string' ? node.metadata.content : '';
  return (
    <div className="flex h-full flex-col">
      <div className="flex items-center justify-between px-2 py-1 text-xs text-[var(--ic-muted)]">
        <span>文本节点</span>
        {onGenerate && (
          <button type="button" title="生成下游产出(图/视频/音频由下游节点决定)" className="rounded px-1.5 hover:bg-[var(--ic-hover)]" onPointerDown={(e) => e.stopPropagation()} onClick={onGenerate}>
            生成
          </button>
        )}
      </div>
      <div className="min-h-0 flex-1 overflow-auto px-2 pb-2" style={{ fontSize, lineHeight: 1.65 }}>
        {text ? <LazyMarkdown text={text} /> : <span className="text-[var(--ic-muted)]">点击打开组装提示词</span>}
      </div>
    </div>
  );
}

function GroupBody({ memberCount }: { memberCount: number }) {
  return (
    <div className="pointer-events-none flex items-center gap-2 p-2 text-xs text-[var(--ic-muted)]">
      <span>组</span>
      <span>{memberCount} 个节点</span>
    </div>
  );
}

function MissingPlugin({ type }: { type: string }) {
  return <Placeholder label="缺少插件" detail={`节点类型 “${type}” 的插件未安装或未启用`} />;
}

const PluginBodyFrame = lazy(() => import('../../plugins/PluginBodyFrame'));

/** Types without a body of their own; plug-in types come and go, so the registry is watched. */
function OtherBody({ node }: { node: CanvasNode }) {
  useSyncExternalStore(subscribeNodeTypes, nodeTypeVersion);
  useSyncExternalStore(subscribePluginBodies, pluginBodiesVersion);
  const { content } = node.metadata;
  if (!isKnownNodeType(node.type)) return <MissingPlugin type={node.type} />;
  const body = pluginBodyOf(node.type);
  if (body) {
    return (
      <Suspense fallback={null}>
        <PluginBodyFrame node={node} body={body} />
      </Suspense>
    );
  }
  return typeof content === 'string' && content ? <PlainText text={content} /> : <Placeholder label={node.title || node.type} />;
}

export interface NodeBodyProps {
  node: CanvasNode;
  memberCount: number;
  showImageInfo: boolean;
  readOnly: boolean;
  onRetry?: () => void;
  onGenerate?: () => void;
}

export function NodeBody({ node, memberCount, showImageInfo, readOnly, onRetry, onGenerate }: NodeBodyProps) {
  const { status, errorDetails, content } = node.metadata;
  if (node.type === 'group') return <GroupBody memberCount={memberCount} />;
  // Streamed text shows as it arrives; other results only when done.
  if (status === 'loading' && !(node.type === 'text' && content)) return <Placeholder label="生成中" />;
  if (status === 'error' && !content) {
    return (
      <div className="flex h-full flex-col items-center justify-center gap-2 p-3 text-center text-sm text-red-500">
        <span className="break-all">{typeof errorDetails === 'string' && errorDetails ? errorDetails : '生成失败'}</span>
        {onRetry && (
          <button type="button" className="rounded border border-current px-2 py-0.5 text-xs" onPointerDown={(e) => e.stopPropagation()} onClick={onRetry}>
            重试
          </button>
        )}
      </div>
    );
  }
  switch (node.type) {
    case 'image':
      return <ImageBody node={node} showInfo={showImageInfo} />;
    case 'video':
      return <VideoBody node={node} />;
    case 'audio':
      return <AudioBody node={node} />;
    case 'text':
      return <TextBody node={node} onGenerate={onGenerate} />;
    case 'merge':
      return <MergeBody node={node} readOnly={readOnly} />;
    default:
      return <OtherBody node={node} />;
  }
}
