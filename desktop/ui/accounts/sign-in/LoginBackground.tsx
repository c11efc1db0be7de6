import { useEffect, useRef, useState } from 'react';
import { pageWantsStatic, setStaticFlag } from './backgroundMode';
import { startSwirl } from './swirlShader';

const STILL = {
  light: 'radial-gradient(120% 90% at 15% 10%, #FFFFFF 0%, #E2F1FC 45%, #CFE8FA 75%, #9BD1E7 100%)',
  dark: 'radial-gradient(120% 90% at 15% 10%, #162846 0%, #101C32 50%, #08111C 100%)',
} as const;

/** The full-window sign-in background: the animated swirl, or the still gradient where it should not run. */
export function LoginBackground({ mode = 'light' }: { mode?: 'light' | 'dark' }) {
  const [animated, setAnimated] = useState(false);
  const canvas = useRef<HTMLCanvasElement>(null);

  // The still gradient paints first: probing WebGL2 and building the swirl's shaders cost a long
  // task on slow graphics, which the first screen should not wait for.
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    const frame = requestAnimationFrame(() => {
      timer = setTimeout(() => setAnimated(!pageWantsStatic()));
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, []);

  useEffect(() => {
    if (!animated || !canvas.current) return;
    return startSwirl(canvas.current, mode, (slow) => {
      if (slow) setStaticFlag();
      setAnimated(false);
    });
  }, [animated, mode]);

  return (
    <div aria-hidden data-background={animated ? 'animated' : 'static'} className="absolute inset-0 -z-10" style={{ background: STILL[mode] }}>
      {animated && <canvas ref={canvas} className="h-full w-full" />}
    </div>
  );
}
