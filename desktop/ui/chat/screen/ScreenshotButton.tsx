// The camera button of a reply: draws the reply it sits in and copies the picture.
import { Camera, Check, Loader2 } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { dialogs, notices } from '../../shell/state';
import { SCREENSHOT_TEXT, screenshotToClipboard } from './screenshot';

const CHECK_MS = 1500;

export function ScreenshotButton({ target = '[data-testid=chat-message]' }: { target?: string }) {
  const [state, setState] = useState<'idle' | 'busy' | 'done'>('idle');
  const button = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    if (state !== 'done') return;
    const timer = setTimeout(() => setState('idle'), CHECK_MS);
    return () => clearTimeout(timer);
  }, [state]);

  const shoot = async () => {
    const element = button.current?.closest<HTMLElement>(target);
    if (!element || state === 'busy') return;
    setState('busy');
    try {
      await screenshotToClipboard(element);
      notices.success(SCREENSHOT_TEXT.done, SCREENSHOT_TEXT.doneHint);
      setState('done');
    } catch (error) {
      setState('idle');
      await dialogs.alert(SCREENSHOT_TEXT.failed, error instanceof Error ? error.message : String(error));
    }
  };

  const Icon = state === 'busy' ? Loader2 : state === 'done' ? Check : Camera;
  return (
    <button ref={button} type="button" data-testid="reply-screenshot" title={SCREENSHOT_TEXT.button} aria-label={SCREENSHOT_TEXT.button} onClick={() => void shoot()}>
      <Icon className={`h-3.5 w-3.5 ${state === 'busy' ? 'animate-spin' : ''}`} />
    </button>
  );
}
