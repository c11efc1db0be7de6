import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

const page = vi.hoisted(() => ({
  desktop: false,
  invoke: vi.fn(),
  notification: {
    isPermissionGranted: vi.fn(),
    requestPermission: vi.fn(),
    sendNotification: vi.fn(),
  },
}));

vi.mock('@pollux/page', () => ({
  isDesktopHost: () => page.desktop,
  invoke: page.invoke,
  listen: vi.fn(),
  getCurrentWindow: vi.fn(),
  getCurrentWebview: vi.fn(),
  getName: vi.fn(),
  getVersion: vi.fn(),
}));
vi.mock('@pollux/page/notification', () => page.notification);

import { setUsageRecorder } from '../api/usageHook';
import { useSessionStore } from '../session/sessionStore';
import { checkClientUpdate, installClientUpdate } from './clientUpdate';
import { discoverLanDevices, installQmCli } from './devices';
import * as files from './files';
import { showDesktopNotification } from './notifications';
import { INSTALL_ID_KEY, UPDATE_CHANNEL_KEY, updateIdentity } from './updateIdentity';
import { startClientUpdatePolling, UPDATE_POLL_INTERVAL_MS } from './updatePolling';
import { openBrowserWindow, openTopicWindow } from './windows';
import { importIcs } from './calendar';

beforeEach(() => {
  page.desktop = false;
  page.invoke.mockReset();
  localStorage.clear();
  useSessionStore.setState({ status: 'anon', user: null });
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.useRealTimers();
  setUsageRecorder(null);
});

describe('outside the desktop host', () => {
  it.each([
    ['saveToDownloads', () => files.saveToDownloads('a.txt', [1]), '非桌面端不支持原生保存'],
    ['saveAs', () => files.saveAs('a.txt', [1]), '非桌面端不支持原生保存'],
    ['pickDirectory', () => files.pickDirectory(), '仅桌面客户端支持选择目录'],
    ['localScan', () => files.localScan('/r'), '仅桌面客户端支持本地目录同步'],
    ['localRead', () => files.localRead('/r', 'a'), '仅桌面客户端支持本地目录同步'],
    ['localWrite', () => files.localWrite('/r', 'a', [1]), '仅桌面客户端支持本地目录同步'],
    ['localMkdir', () => files.localMkdir('/r', 'a'), '仅桌面客户端支持本地目录同步'],
    ['localDelete', () => files.localDelete('/r', 'a'), '仅桌面客户端支持本地目录同步'],
    ['readDroppedFile', () => files.readDroppedFile('/a'), '仅桌面客户端支持拖拽读取文件'],
    ['installQmCli', () => installQmCli(), '仅桌面客户端支持安装 qm 命令行'],
  ])('%s fails with its fixed text', async (_name, call, text) => {
    await expect(call()).rejects.toThrow(text);
    expect(page.invoke).not.toHaveBeenCalled();
  });

  it('answers update calls and LAN discovery without the host', async () => {
    expect(await checkClientUpdate()).toEqual({ available: false, error: '仅桌面端可用' });
    expect(await installClientUpdate()).toEqual({ ok: false, updated: false, error: '仅桌面端可用' });
    expect(await discoverLanDevices()).toEqual([]);
    expect(page.invoke).not.toHaveBeenCalled();
  });

  it('opens a topic in a new tab in popup form', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openTopicWindow('t 1');
    expect(open).toHaveBeenCalledWith(`${window.location.pathname}?topic=t%201&popup=1`, '_blank', 'noopener');
  });

  it('opens only web addresses in a new tab, without referrer', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await openBrowserWindow('https://example.test/a');
    await openBrowserWindow('javascript:alert(1)');
    expect(open).toHaveBeenCalledTimes(1);
    expect(open).toHaveBeenCalledWith('https://example.test/a', '_blank', 'noopener,noreferrer');
  });
});

describe('inside the desktop host', () => {
  beforeEach(() => {
    page.desktop = true;
  });

  it('sends bytes as number lists and turns results into byte arrays', async () => {
    page.invoke.mockResolvedValueOnce('/home/u/Downloads/a.bin');
    expect(await files.saveToDownloads('a.bin', new Uint8Array([1, 2, 255]))).toBe('/home/u/Downloads/a.bin');
    expect(page.invoke).toHaveBeenLastCalledWith('save_download', { name: 'a.bin', data: [1, 2, 255] });

    page.invoke.mockResolvedValueOnce(new Uint8Array([7, 8]).buffer);
    expect(await files.localRead('/root', 'a/b.txt')).toEqual(new Uint8Array([7, 8]));
    expect(page.invoke).toHaveBeenLastCalledWith('local_read', { root: '/root', path: 'a/b.txt' });

    page.invoke.mockResolvedValueOnce([9, 10]);
    expect(await files.readDroppedFile('/tmp/x', files.ATTACHMENT_MAX_BYTES)).toEqual(new Uint8Array([9, 10]));
    expect(page.invoke).toHaveBeenLastCalledWith('read_dropped_file', { path: '/tmp/x', maxBytes: 52428800 });
  });

  it('leaves maxBytes out when no limit is given', async () => {
    page.invoke.mockResolvedValueOnce([]);
    await files.readDroppedFile('/tmp/pkg.tar.gz');
    expect(page.invoke).toHaveBeenLastCalledWith('read_dropped_file', { path: '/tmp/pkg.tar.gz' });
  });

  it('rejects with the host text and records error.native', async () => {
    const recorded: unknown[] = [];
    setUsageRecorder((name, props) => recorded.push({ name, props }));
    page.invoke.mockRejectedValueOnce('path escapes local root');
    await expect(files.localWrite('/r', '../x', [1])).rejects.toThrow('path escapes local root');
    expect(recorded).toEqual([{ name: 'error.native', props: { command: 'local_write', message: 'path escapes local root' } }]);
  });

  it('only logs failures of window commands and LAN discovery', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    page.invoke.mockRejectedValue('boom');
    await expect(openTopicWindow('t1')).resolves.toBeUndefined();
    await expect(openBrowserWindow('https://a.test', true)).resolves.toBeUndefined();
    await expect(discoverLanDevices()).resolves.toEqual([]);
    expect(log.mock.calls.map((call) => call[0])).toEqual([
      'open_topic_window failed',
      'open_browser_window failed',
      'discover_lan_devices failed',
    ]);
    expect(page.invoke).toHaveBeenCalledWith('open_browser_window', { url: 'https://a.test', bare: true });
    // addresses may carry the hub token: never in the log
    expect(log.mock.calls[1]).toEqual(['open_browser_window failed']);
  });

  it('reports update checks and installs', async () => {
    page.invoke.mockResolvedValueOnce('2.3.0');
    expect(await checkClientUpdate()).toEqual({ available: true, version: '2.3.0' });
    page.invoke.mockResolvedValueOnce(null);
    expect(await checkClientUpdate()).toEqual({ available: false });
    page.invoke.mockRejectedValueOnce('manifest unreachable');
    expect(await checkClientUpdate()).toEqual({ available: false, error: 'manifest unreachable' });
    page.invoke.mockResolvedValueOnce(false);
    expect(await installClientUpdate()).toEqual({ ok: true, updated: false });
    page.invoke.mockRejectedValueOnce('签名无效');
    expect(await installClientUpdate()).toEqual({ ok: false, updated: false, error: '签名无效' });
  });
});

describe('update identity', () => {
  it('creates the install id once and leaves empty keys out', () => {
    const first = updateIdentity();
    expect(first.installId).toMatch(/[0-9a-f-]{36}/);
    expect(first).toEqual({ installId: first.installId });
    expect(localStorage.getItem(INSTALL_ID_KEY)).toBe(first.installId);
    expect(updateIdentity().installId).toBe(first.installId);
  });

  it('adds the signed-in user and the beta channel', () => {
    localStorage.setItem(UPDATE_CHANNEL_KEY, 'beta');
    useSessionStore.setState({ status: 'authed', user: { id: 42 } });
    expect(updateIdentity()).toMatchObject({ accountId: '42', channel: 'beta' });
    localStorage.setItem(UPDATE_CHANNEL_KEY, 'stable');
    expect(updateIdentity().channel).toBeUndefined();
  });

  it('has no install id when storage fails', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    expect(updateIdentity().installId).toBeUndefined();
  });

  it('passes the identity to check_update', async () => {
    page.desktop = true;
    page.invoke.mockResolvedValueOnce(null);
    await checkClientUpdate();
    expect(page.invoke).toHaveBeenCalledWith('check_update', { installId: localStorage.getItem(INSTALL_ID_KEY) });
  });
});

describe('client update polling', () => {
  const deps = (layout: 'classic' | 'studio') => ({
    layout,
    confirm: vi.fn(async () => true),
    openSettings: vi.fn(),
    setUpdateNoticeVersion: vi.fn(),
  });

  it('asks once per version and opens the update section', async () => {
    vi.useFakeTimers();
    page.desktop = true;
    page.invoke.mockResolvedValue('3.0.0');
    const classic = deps('classic');
    const stop = startClientUpdatePolling(classic);
    await vi.advanceTimersByTimeAsync(0);
    expect(classic.confirm).toHaveBeenCalledWith('发现新版本', {
      message: '检测到客户端新版本 v3.0.0,建议更新以获得最新功能与修复。',
      confirmLabel: '前往更新',
    });
    expect(classic.openSettings).toHaveBeenCalledWith('update');
    await vi.advanceTimersByTimeAsync(UPDATE_POLL_INTERVAL_MS);
    expect(page.invoke).toHaveBeenCalledTimes(2);
    expect(classic.confirm).toHaveBeenCalledTimes(1);
    page.invoke.mockResolvedValue('3.0.1');
    await vi.advanceTimersByTimeAsync(UPDATE_POLL_INTERVAL_MS);
    expect(classic.confirm).toHaveBeenCalledTimes(2);
    stop();
  });

  it('sets the notice in studio, forgets the version on restart and clears it when stopped', async () => {
    vi.useFakeTimers();
    page.desktop = true;
    page.invoke.mockResolvedValue('4.0.0');
    const studio = deps('studio');
    let stop = startClientUpdatePolling(studio);
    await vi.advanceTimersByTimeAsync(0);
    expect(studio.setUpdateNoticeVersion).toHaveBeenLastCalledWith('4.0.0');
    stop();
    expect(studio.setUpdateNoticeVersion).toHaveBeenLastCalledWith(null);
    stop = startClientUpdatePolling(studio);
    await vi.advanceTimersByTimeAsync(0);
    expect(studio.setUpdateNoticeVersion).toHaveBeenLastCalledWith('4.0.0');
    expect(studio.confirm).not.toHaveBeenCalled();
    stop();
  });
});

describe('desktop notifications', () => {
  it('asks for permission in the host and shows only when granted', async () => {
    page.desktop = true;
    page.notification.isPermissionGranted.mockResolvedValue(false);
    page.notification.requestPermission.mockResolvedValueOnce('granted').mockResolvedValueOnce('denied');
    await showDesktopNotification('任务需要你处理:周报', '请确认');
    await showDesktopNotification('b', 'c');
    expect(page.notification.sendNotification).toHaveBeenCalledTimes(1);
    expect(page.notification.sendNotification).toHaveBeenCalledWith({ title: '任务需要你处理:周报', body: '请确认' });
  });

  it('uses the browser notification permission outside the host and never throws', async () => {
    const shown: unknown[] = [];
    class FakeNotification {
      static permission = 'default';
      static requestPermission = vi.fn(async () => 'granted');
      constructor(title: string, options: unknown) {
        shown.push({ title, options });
      }
    }
    vi.stubGlobal('Notification', FakeNotification);
    await showDesktopNotification('t', 'b');
    expect(shown).toEqual([{ title: 't', options: { body: 'b' } }]);
    FakeNotification.requestPermission.mockRejectedValueOnce(new Error('blocked'));
    await expect(showDesktopNotification('t', 'b')).resolves.toBeUndefined();
    vi.unstubAllGlobals();
  });
});

describe('calendar import', () => {
  it('hands the file to the host, and is skipped outside it', async () => {
    expect(await importIcs('QUJD', '周会.ics')).toBeUndefined();
    expect(page.invoke).not.toHaveBeenCalled();
    page.desktop = true;
    page.invoke.mockResolvedValue('/tmp/周会.ics');
    expect(await importIcs('QUJD', '周会.ics')).toBe('/tmp/周会.ics');
    expect(page.invoke).toHaveBeenCalledWith('import_ics', { dataB64: 'QUJD', filename: '周会.ics' });
  });
});
