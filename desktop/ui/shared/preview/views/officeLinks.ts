import type { MouseEvent } from 'react';
import { openBrowserWindow } from '../../../shell/host';

/** Links inside office previews open through the external-page opener. */
export function openOfficeLink(event: MouseEvent<HTMLElement>) {
  const link = (event.target as HTMLElement).closest('a[href]') as HTMLAnchorElement | null;
  if (!link) return;
  event.preventDefault();
  void openBrowserWindow(link.href);
}
