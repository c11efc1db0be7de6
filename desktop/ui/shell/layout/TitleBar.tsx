// The desktop host's window is undecorated: this band moves it and holds its three buttons.
import { useEffect, useState } from 'react';
import { Copy, Minus, Square, X } from 'lucide-react';
import { getCurrentWindow } from '@pollux/page';
import { isDesktop, windowControls } from '../host';
import { guardedChange } from '../state/navGuard';
import { isPopupWindow } from './popup';
import { t } from './texts';

const ignore = () => undefined;

/** Shown whenever the page runs inside the desktop host, except in popup windows. */
export const showsTitleBar = (): boolean => isDesktop() && !isPopupWindow();

function useMaximised(): boolean {
  const [maximised, setMaximised] = useState(false);
  useEffect(() => {
    let live = true;
    const read = () =>
      windowControls.isMaximized().then(
        (value) => live && setMaximised(value),
        ignore,
      );
    void read();
    let unlisten: (() => void) | null = null;
    windowControls.onResized(() => void read()).then(
      (off) => (live ? (unlisten = off) : off()),
      ignore,
    );
    return () => {
      live = false;
      unlisten?.();
    };
  }, []);
  return maximised;
}

const buttonClass = 'flex h-10 w-11 items-center justify-center text-muted-foreground transition-colors hover:bg-accent hover:text-foreground';

export function TitleBar() {
  const maximised = useMaximised();
  const call = (action: () => Promise<unknown>) => () => void action().catch(ignore);
  return (
    <header
      data-testid="title-bar"
      className="flex h-10 shrink-0 select-none items-center justify-end border-b border-border bg-sidebar"
      onMouseDown={(event) => {
        if (event.button !== 0 || (event.target as Element).closest('button')) return;
        if (event.detail === 2) void windowControls.toggleMaximize().catch(ignore);
        else void getCurrentWindow().startDragging().catch(ignore);
      }}
    >
      <button type="button" className={buttonClass} aria-label={t('titlebar.minimize')} title={t('titlebar.minimize')} onClick={call(windowControls.minimize)}>
        <Minus className="h-4 w-4" />
      </button>
      <button
        type="button"
        className={buttonClass}
        aria-label={maximised ? t('titlebar.restore') : t('titlebar.maximize')}
        title={maximised ? t('titlebar.restore') : t('titlebar.maximize')}
        onClick={call(windowControls.toggleMaximize)}
      >
        {maximised ? <Copy className="h-3.5 w-3.5" /> : <Square className="h-3.5 w-3.5" />}
      </button>
      <button
        type="button"
        className={`${buttonClass} hover:!bg-red-600 hover:!text-white`}
        aria-label={t('titlebar.close')}
        title={t('titlebar.close')}
        // unsaved work may hold the close, as it holds navigation
        onClick={() => guardedChange(call(windowControls.close))}
      >
        <X className="h-4 w-4" />
      </button>
    </header>
  );
}
