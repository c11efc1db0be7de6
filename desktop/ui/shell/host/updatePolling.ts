import { checkClientUpdate } from './clientUpdate';

export const UPDATE_POLL_INTERVAL_MS = 30 * 60 * 1000;

export interface UpdatePollingDeps {
  layout: 'classic' | 'studio';
  /** The shell's confirmation dialog. */
  confirm: (title: string, options: { message: string; confirmLabel: string }) => Promise<boolean>;
  openSettings: (section: string) => void;
  setUpdateNoticeVersion: (version: string | null) => void;
}

// Per page: the last version the page acted on, and whether our dialog is showing.
let lastActedVersion: string | null = null;
let dialogOpen = false;

async function checkOnce(deps: UpdatePollingDeps): Promise<void> {
  const result = await checkClientUpdate();
  if (!result.available || result.version === lastActedVersion) return;
  const version = result.version;
  lastActedVersion = version;
  if (deps.layout === 'studio') {
    deps.setUpdateNoticeVersion(version);
    return;
  }
  if (dialogOpen) return;
  dialogOpen = true;
  try {
    const accepted = await deps.confirm('发现新版本', {
      message: `检测到客户端新版本 v${version},建议更新以获得最新功能与修复。`,
      confirmLabel: '前往更新',
    });
    if (accepted) deps.openSettings('update');
  } finally {
    dialogOpen = false;
  }
}

/** A check at once and every 30 minutes; returns the stop function. */
export function startClientUpdatePolling(deps: UpdatePollingDeps): () => void {
  if (deps.layout === 'studio') lastActedVersion = null;
  const run = () => void checkOnce(deps).catch(() => undefined);
  run();
  const timer = setInterval(run, UPDATE_POLL_INTERVAL_MS);
  return () => {
    clearInterval(timer);
    if (deps.layout === 'studio') deps.setUpdateNoticeVersion(null);
  };
}
