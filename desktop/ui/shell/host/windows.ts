import { invokeHost, isDesktop } from './hostCommand';

function isWebAddress(url: string): boolean {
  try {
    const { protocol } = new URL(url);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}

/** Opens a topic in its own window; in a browser, a new tab of this page in popup form. */
export async function openTopicWindow(topicId: string): Promise<void> {
  if (!isDesktop()) {
    window.open(`${window.location.pathname}?topic=${encodeURIComponent(topicId)}&popup=1`, '_blank', 'noopener');
    return;
  }
  try {
    await invokeHost('open_topic_window', { topicId });
  } catch (error) {
    console.error('open_topic_window failed', error);
  }
}

/** Opens an outside page in the in-app browser window; in a browser, a new tab without referrer. */
export async function openBrowserWindow(url: string, bare = false): Promise<void> {
  if (!isDesktop()) {
    // only web addresses: a javascript: or data: link must never run with this page as opener
    if (isWebAddress(url)) window.open(url, '_blank', 'noopener,noreferrer');
    else console.error('open_browser_window failed');
    return;
  }
  try {
    await invokeHost('open_browser_window', { url, bare });
  } catch {
    // the host's text can quote the address, and remote-browser addresses carry the hub token
    console.error('open_browser_window failed');
  }
}
