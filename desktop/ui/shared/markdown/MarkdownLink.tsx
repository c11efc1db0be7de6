import { useContext, type MouseEvent, type ReactNode } from 'react';
import { api, remoteBrowserForm } from '../../shell/api';
import { isDesktop, openBrowserWindow, openUrl } from '../../shell/host';
import { notices, useUiStore } from '../../shell/state';
import { resolveAppLink } from './appLink';
import { MarkdownContext } from './context';
import { MARKDOWN_TEXT } from './texts';
import { fileReferenceId, isRemoteBrowserLink, linkKind, readTopicLink } from './urlPolicy';

const RING_MS = 1600;

function ringLatestReply(agentId: string): void {
  const candidates = Array.from(document.querySelectorAll<HTMLElement>('[data-agent-ids]')).filter((element) =>
    (element.dataset.agentIds ?? '').split(' ').includes(agentId),
  );
  const target = candidates.at(-1);
  if (!target) return;
  target.scrollIntoView({ behavior: 'smooth', block: 'center' });
  target.dataset.ringed = '';
  target.classList.add('ring-2', 'ring-sky-400');
  setTimeout(() => {
    target.classList.remove('ring-2', 'ring-sky-400');
    delete target.dataset.ringed;
  }, RING_MS);
}

function openTopicLink(href: string): void {
  const link = readTopicLink(href);
  if (!link) return;
  const ui = useUiStore.getState();
  if (link.topicId !== ui.activeTopicId) ui.setActiveTopic(link.topicId);
  else ringLatestReply(link.agentId);
}

async function openAppLink(href: string): Promise<void> {
  const apps = await api.listInstalledApps().catch(() => []);
  const target = resolveAppLink(href, apps);
  if (!target) {
    notices.info(MARKDOWN_TEXT.appMissing);
    return;
  }
  useUiStore.getState().setActiveApp(target.appId, target.params);
}

function FileChip({ id, children }: { id: string; children: ReactNode }) {
  const { resolveFile, openFile } = useContext(MarkdownContext);
  const file = resolveFile?.(id);
  if (!file) return <strong>{children}</strong>;
  return (
    <span className="inline-flex items-center gap-1">
      <button
        type="button"
        title={MARKDOWN_TEXT.previewFile(file.name)}
        className="rounded bg-zinc-100 px-1.5 text-sm text-sky-700 dark:bg-zinc-800 dark:text-sky-300"
        onClick={() => openFile?.(id, 'preview')}
      >
        {children}
      </button>
      <button type="button" title={MARKDOWN_TEXT.openFileTitle} className="text-xs underline" onClick={() => openFile?.(id, 'window')}>
        {MARKDOWN_TEXT.openFile}
      </button>
    </span>
  );
}

/** Footnote jumps stay inside the reply and never touch the app's address. */
function InPageLink({ href, children }: { href: string; children?: ReactNode }) {
  const onClick = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    const root = event.currentTarget.closest('[data-markdown]');
    root?.querySelector(`[id="${CSS.escape(href.slice(1))}"]`)?.scrollIntoView({ block: 'nearest' });
  };
  return (
    <a href={href} className={LINK_CLASS} onClick={onClick}>
      {children}
    </a>
  );
}

const LINK_CLASS = 'text-sky-700 underline dark:text-sky-300';

export function MarkdownLink({ href, children }: { href?: string; children?: ReactNode }) {
  const { mentionsVnc } = useContext(MarkdownContext);
  const kind = linkKind(href);
  if (!href || kind === 'none' || (kind === 'mailto' && !isDesktop())) return <span>{children}</span>;
  if (kind === 'file') return <FileChip id={fileReferenceId(href)}>{children}</FileChip>;
  if (kind === 'topic' && !readTopicLink(href)) return <span>{children}</span>;
  if (kind === 'anchor') return <InPageLink href={href}>{children}</InPageLink>;
  const remote = kind === 'external' && isRemoteBrowserLink(href, mentionsVnc);
  const target = remote ? remoteBrowserForm(href) : href;
  const onClick = (event: MouseEvent) => {
    event.preventDefault();
    if (kind === 'topic') openTopicLink(href);
    else if (kind === 'app') void openAppLink(href);
    else if (kind === 'mailto') void openUrl(href);
    else void openBrowserWindow(target, remote);
  };
  return (
    <a href={target} rel="noopener noreferrer" target="_blank" className={LINK_CLASS} onClick={onClick}>
      {children}
    </a>
  );
}

/** Inline code that is exactly a web address opens like a link. */
export function CodeLink({ url }: { url: string }) {
  return (
    <MarkdownLink href={url.trim()}>
      <code>{url}</code>
    </MarkdownLink>
  );
}
