// A link that leaves the app: the system browser on the desktop, a new tab in a browser.
import type { MouseEvent, ReactNode } from 'react';
import { isDesktop, openUrl } from '../../shell/host';

export function ExternalLink({ href, children, className }: { href: string; children?: ReactNode; className?: string }) {
  const onClick = (event: MouseEvent) => {
    if (!isDesktop()) return;
    event.preventDefault();
    void openUrl(href);
  };
  return (
    <a href={href} rel="noopener noreferrer" target="_blank" className={className ?? 'text-sky-700 underline dark:text-sky-300'} onClick={onClick}>
      {children}
    </a>
  );
}
