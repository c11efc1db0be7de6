// Plays the example prompts in the empty home composer until the box first holds something.
import { useEffect, useRef, useState } from 'react';
import { exampleFrame, type ExampleFrame } from './examplePrompts';

const prefersReducedMotion = () => typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;

export function useExamplePrompts(touched: boolean): ExampleFrame & { playing: boolean } {
  const opened = useRef(performance.now());
  const stopped = useRef(false);
  if (touched) stopped.current = true;
  const reduced = useRef(prefersReducedMotion()).current;
  const [frame, setFrame] = useState(() => exampleFrame(0, reduced));

  useEffect(() => {
    if (stopped.current || frame.nextAt === undefined) return;
    const timer = setTimeout(() => setFrame(exampleFrame(performance.now() - opened.current, reduced)), Math.max(0, frame.nextAt - (performance.now() - opened.current)));
    return () => clearTimeout(timer);
  }, [frame, reduced, touched]);

  return { ...frame, playing: !stopped.current };
}
