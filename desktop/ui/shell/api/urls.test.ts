import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../session/connection';
import { contentToText, textContent } from './content';
import { rewriteRemoteBrowserUrl, rewriteSandboxUrl } from './frameUrls';
import { fileIdFromRawUrl, fileRawUrl, imgSrc, lastframeUrl, posterUrl, thumbUrl } from './mediaUrls';
import { DEVICE, HUB, stubBuildSettings } from './testing/env';

function useBase(base: string, relay = false, hubToken = 'h/t') {
  localStorage.clear();
  localStorage.setItem('device.apiBase', base);
  if (relay) localStorage.setItem('device.relay', '1');
  if (hubToken) localStorage.setItem('mc.token', hubToken);
  connection.load();
}

beforeEach(() => stubBuildSettings());
afterEach(() => vi.unstubAllEnvs());

describe('media URLs', () => {
  it('carry the hub token only in relay mode', () => {
    useBase(DEVICE);
    expect(fileRawUrl('f 1')).toBe(`${DEVICE}/api/files/f%201/raw`);
    useBase(`${HUB}/api/relay/d1`, true);
    expect(posterUrl('f1')).toBe(`${HUB}/api/relay/d1/api/files/f1/poster?mc=h%2Ft`);
    expect(thumbUrl('f1')).toContain('/thumb?mc=');
    expect(lastframeUrl('f1')).toContain('/lastframe?mc=');
    useBase(`${HUB}/api/relay/d1`, true, '');
    expect(fileRawUrl('f1')).toBe(`${HUB}/api/relay/d1/api/files/f1/raw`);
  });

  it.each([
    ['http://x/api/files/abc/raw', 'abc'],
    ['http://x/api/files/abc/raw?mc=1', 'abc'],
    ['/api/files/a%20b/raw#t', 'a b'],
    ['http://x/api/files/abc/rawer', null],
    ['http://x/api/files/abc/thumb', null],
  ])('id of %s', (url, id) => {
    expect(fileIdFromRawUrl(url)).toBe(id);
  });

  it('turns file: sources into raw URLs', () => {
    useBase(DEVICE);
    expect(imgSrc('file:abc')).toBe(`${DEVICE}/api/files/abc/raw`);
    expect(imgSrc('https://cdn/x.png')).toBe('https://cdn/x.png');
  });
});

describe('remote-browser rewrite', () => {
  it.each([
    ['direct, port in range', DEVICE, false, 'http://10.0.0.9:6080/vnc.html?x=1',
      `${DEVICE}/novnc/6080/vnc.html?x=1&path=novnc%2F6080%2Fwebsockify&autoconnect=true&resize=remote&qmv=2.2.2`],
    ['vnc page without port', DEVICE, false, 'http://10.0.0.9/novnc/vnc_lite.html',
      'http://10.0.0.9/novnc/vnc_lite.html'],
    ['vnc-lite page, default port', DEVICE, false, 'http://10.0.0.9/vnc-lite.html?resize=scale',
      `${DEVICE}/novnc/6081/vnc-lite.html?resize=scale&path=novnc%2F6081%2Fwebsockify&autoconnect=true&qmv=2.2.2`],
    ['relay adds mc twice', `${HUB}/api/relay/d1`, true, 'http://127.0.0.1:6100/novnc/6100/',
      `${HUB}/api/relay/d1/novnc/6100/6100/?mc=h%2Ft&path=api%2Frelay%2Fd1%2Fnovnc%2F6100%2Fwebsockify%3Fmc%3Dh%252Ft&autoconnect=true&resize=remote&qmv=2.2.2`],
    ['already under the base', DEVICE, false, `${DEVICE}/novnc/6080/vnc.html?a=1`, `${DEVICE}/novnc/6080/vnc.html?a=1&qmv=2.2.2`],
    ['other links untouched', DEVICE, false, 'https://example.test/page', 'https://example.test/page'],
    ['unparsable untouched', DEVICE, false, 'not a url', 'not a url'],
  ])('%s', (_name, base, relay, url, expected) => {
    useBase(base, relay);
    expect(rewriteRemoteBrowserUrl(url)).toBe(expected);
  });

  const relayBase = `${HUB}/api/relay/d1`;
  const underRelay = `${relayBase}/novnc/6100/vnc.html?path=api%2Frelay%2Fd1%2Fnovnc%2F6100%2Fwebsockify`;
  it.each([
    ['relay page without token', 'http://127.0.0.1:6100/vnc.html', false,
      `${relayBase}/novnc/6100/vnc.html?path=api%2Frelay%2Fd1%2Fnovnc%2F6100%2Fwebsockify&autoconnect=true&resize=remote&qmv=2.2.2`],
    ['token added under the base', underRelay, true,
      `${relayBase}/novnc/6100/vnc.html?path=api%2Frelay%2Fd1%2Fnovnc%2F6100%2Fwebsockify%3Fmc%3Dh%252Ft&mc=h%2Ft&qmv=2.2.2`],
    ['token added without a path', `${relayBase}/novnc/6100/vnc.html`, true,
      `${relayBase}/novnc/6100/vnc.html?mc=h%2Ft&path=api%2Frelay%2Fd1%2Fnovnc%2F6100%2Fwebsockify%3Fmc%3Dh%252Ft&qmv=2.2.2`],
    ['token removed under the base', `${relayBase}/novnc/6100/vnc.html?mc=h%2Ft&path=x%2Fwebsockify%3Fmc%3Dh%252Ft%26a%3D1`, false,
      `${relayBase}/novnc/6100/vnc.html?path=x%2Fwebsockify%3Fa%3D1&qmv=2.2.2`],
  ])('%s', (_name, url, withToken, expected) => {
    useBase(relayBase, true);
    expect(rewriteRemoteBrowserUrl(url, withToken)).toBe(expected);
  });
});

describe('sandbox rewrite', () => {
  it.each([
    ['direct', DEVICE, false, 'http://0.0.0.0:9000/sandbox/abc/index.html?v=1', `${DEVICE}/sandbox/abc/index.html?v=1`],
    ['relay', `${HUB}/api/relay/d1`, true, 'http://x/sandbox/abc/', `${HUB}/api/relay/d1/sandbox/abc/?mc=h%2Ft`],
    ['bare sandbox path', DEVICE, false, 'http://x/sandbox/', 'http://x/sandbox/'],
    ['other', DEVICE, false, 'http://x/other', 'http://x/other'],
    ['empty', DEVICE, false, '', ''],
  ])('%s', (_name, base, relay, url, expected) => {
    useBase(base, relay);
    expect(rewriteSandboxUrl(url)).toBe(expected);
  });
});

describe('message content', () => {
  it.each([
    ['text', 'hello', 'hello'],
    ['parts', [{ type: 'text', text: 'a' }, { type: 'image', url: 'x' }, { type: 'text', text: 'b' }], 'ab'],
    ['nothing', undefined, ''],
  ])('%s', (_name, content, expected) => {
    expect(contentToText(content as never)).toBe(expected);
  });

  it('wraps a text as one part', () => {
    expect(textContent('x')).toEqual([{ type: 'text', text: 'x' }]);
  });
});
