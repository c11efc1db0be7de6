import { openBrowserWindow } from '../../../shell/host';
import type { WebPreview } from './read';

const isWeb = (url: string) => /^https?:\/\//i.test(url);

export function WebPreviewCard({ preview }: { preview: WebPreview }) {
  const open = isWeb(preview.url) ? () => void openBrowserWindow(preview.url) : undefined;
  return (
    <button type="button" disabled={!open} onClick={open} className="block w-full rounded border border-zinc-200 p-2 text-left text-sm disabled:cursor-default dark:border-zinc-700" data-result="web-preview">
      <span className="flex gap-2">
        <span className="font-medium">{preview.title}</span>
        {preview.status && <span className="rounded bg-zinc-100 px-1 text-xs dark:bg-zinc-800">{preview.status}</span>}
      </span>
      {preview.url && <span className="block truncate text-xs text-sky-700 dark:text-sky-300">{preview.url}</span>}
      {preview.excerpt && <span className="block text-xs text-zinc-600 dark:text-zinc-300">{preview.excerpt}</span>}
    </button>
  );
}
