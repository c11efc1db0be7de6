import { useEffect, useRef, useState } from 'react';
import { useShippedVideo } from '../../shell/layout/shippedVideo';
import { cutGreenScreen } from './chromaKey';

export const MASCOT_VIDEO = '/login-assets/robot_idle_v2_5.04s.mp4';
export const MASCOT_CORNER_VIDEO = '/login-assets/ip-robot-blink.mp4';

/** The mascot video drawn frame by frame onto a canvas without its green screen; no box at all without the video. */
export function Mascot({ compact }: { compact: boolean }) {
  const source = compact ? MASCOT_CORNER_VIDEO : MASCOT_VIDEO;
  return useShippedVideo(source) ? <MascotVideo source={source} compact={compact} /> : null;
}

function MascotVideo({ source, compact }: { source: string; compact: boolean }) {
  const video = useRef<HTMLVideoElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    const player = video.current;
    const target = canvas.current;
    if (!player || !target) return;
    let frame = 0;
    let keyedTime = -1;
    // Keys out each new video frame once; the loop ends with playback (the canvas keeps the last
    // frame) instead of redrawing the same picture every display frame while the screen idles.
    const paint = () => {
      frame = player.paused || player.ended ? 0 : requestAnimationFrame(paint);
      const context = target.getContext('2d', { willReadFrequently: true });
      if (!context || !player.videoWidth || player.currentTime === keyedTime) return;
      keyedTime = player.currentTime;
      // assigning a size, even the same one, reallocates and clears the canvas
      if (target.width !== player.videoWidth) target.width = player.videoWidth;
      if (target.height !== player.videoHeight) target.height = player.videoHeight;
      context.drawImage(player, 0, 0);
      const image = context.getImageData(0, 0, target.width, target.height);
      cutGreenScreen(image.data);
      context.putImageData(image, 0, 0);
    };
    // painting starts with playback, so a page that never plays never touches the canvas
    const onPlay = () => {
      if (!frame) frame = requestAnimationFrame(paint);
    };
    player.addEventListener('play', onPlay);
    return () => {
      player.removeEventListener('play', onPlay);
      cancelAnimationFrame(frame);
    };
  }, [source]);

  if (failed) return null;
  const replayIfEnded = () => {
    if (video.current?.ended) void video.current.play().catch(() => {});
  };
  return (
    <div
      data-testid="login-mascot"
      onMouseEnter={replayIfEnded}
      className={compact ? 'fixed bottom-2 right-2 h-24 w-24' : 'h-72 w-72'}
    >
      <video ref={video} src={source} muted autoPlay playsInline className="hidden" onError={() => setFailed(true)} />
      <canvas ref={canvas} className="h-full w-full object-contain" />
    </div>
  );
}
