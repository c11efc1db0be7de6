import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

vi.mock('@pollux/page', () => ({ isDesktopHost: () => false, invoke: vi.fn() }));

import { HUB, stubBuildSettings } from '../../shell/api/testing/env';
import { installFakeFetch, text } from '../../shell/api/testing/fakeFetch';
import { connection } from '../../shell/session/connection';
import { notices } from '../../shell/state';
import { downloadDeviceFile } from './deviceFile';
import { captureDownloads, type CapturedDownload } from './testing/captureDownloads';

let fake: ReturnType<typeof installFakeFetch>;
let clicked: CapturedDownload[];

beforeEach(() => {
  stubBuildSettings();
  localStorage.clear();
  localStorage.setItem('device.apiBase', `${HUB}/api/relay/d1`);
  localStorage.setItem('device.relay', '1');
  localStorage.setItem('agent.token', 'dev-token');
  localStorage.setItem('mc.token', 'hub-token');
  connection.load();
  fake = installFakeFetch();
  clicked = captureDownloads();
});

afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.unstubAllEnvs();
});

describe('downloading a device file in a browser through the relay', () => {
  it('fetches with headers and hands over a blob, so no address carries the hub token', async () => {
    fake.on('GET', '/api/files/f1/raw', text('report bytes'));
    await downloadDeviceFile({ id: 'f1', name: '报告.pdf' });
    expect(fake.calls).toHaveLength(1);
    expect(fake.calls[0]!.url).not.toContain('mc=');
    expect(fake.calls[0]!.headers).toMatchObject({ authorization: expect.any(String) });
    expect(clicked).toHaveLength(1);
    expect(clicked[0]!.href).toMatch(/^blob:/);
    expect(clicked[0]!.name).toBe('报告.pdf');
    expect(await clicked[0]!.blob!.text()).toBe('report bytes');
  });

  it('shows the status of a refused reply and downloads nothing', async () => {
    const shown = vi.spyOn(notices, 'error');
    fake.on('GET', '/api/files/gone/raw', text('missing', 404));
    await downloadDeviceFile({ id: 'gone', name: 'gone.txt' });
    expect(clicked).toHaveLength(0);
    expect(shown).toHaveBeenCalledWith('下载失败', '下载失败（404）');
  });
});
