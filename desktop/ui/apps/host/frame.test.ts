import { describe, expect, it } from 'vitest';
import type { AppRecord } from '../appRecord';
import { frameSpec, withQuery } from './frameAddress';
import { acceptMessage, replyTarget } from './messages';

const PAGE = 'http://127.0.0.1:1420';
const BASE = 'http://127.0.0.2:8080';
const app = (id: string, manifest: AppRecord['manifest'] = {}): AppRecord => ({ id, manifest });
const spec = (record: AppRecord, extra: Partial<Parameters<typeof frameSpec>[0]> = {}) =>
  frameSpec({ app: record, base: BASE, relayToken: '', cacheBuster: '7', pageOrigin: PAGE, ...extra });

describe('frame address', () => {
  it.each([
    ['entry parameters before the fragment', app('x', { entry_url: '/app/x/#top' }), { a: '1', b: '' }, '', `${BASE}/app/x/?a=1&_cb=7#top`],
    ['relay token in relay form', app('x', { entry_url: '/app/x/#/home' }), { a: '1' }, 't/1', `${BASE}/app/x/?a=1&_cb=7&mc=t%2F1#/home`],
    ['placeholder with a spaced id', app('my app', { entry_url: '/app/<identifier>/index.html' }), null, '', `${BASE}/app/my%20app/index.html?_cb=7`],
    ['no entry opens the folder', app('x', null), null, '', `${BASE}/app/x/?_cb=7`],
    ['existing query', app('x', { entry_url: '/app/x/?v=2' }), { k: 'y z' }, '', `${BASE}/app/x/?v=2&k=y%20z&_cb=7`],
    ['mini-app stays outside', app('sample', { entry_url: '/apps/sample/index.html' }), { a: '1' }, 'tok', '/apps/sample/index.html?a=1'],
    ['foreign page stays outside', app('w', { entry_url: 'https://x.test/p#h' }), null, 'tok', 'https://x.test/p#h'],
  ])('%s', (_name, record, entryParams, relayToken, expected) => {
    expect(spec(record, { entryParams, relayToken }).address).toBe(expected);
  });

  it('has no frame while the base is unknown', () => {
    expect(spec(app('x'), { base: null }).address).toBeNull();
  });

  it.each([
    ['plain app', app('x'), 'allow-scripts allow-forms allow-popups', null, null],
    ['frontend-direct app', app('d', { frontend_direct: true }), 'allow-scripts allow-forms allow-popups allow-same-origin', BASE, BASE],
    ['frontend-direct only when exactly true', app('d', { frontend_direct: 'true' }), 'allow-scripts allow-forms allow-popups', null, null],
    ['ops-support', app('ops-support-center'), 'allow-scripts allow-forms allow-popups allow-same-origin', BASE, null],
    ['outside entry never', app('d', { entry_url: '/apps/d/', frontend_direct: true }), 'allow-scripts allow-forms allow-popups', null, null],
  ])('sandbox of %s', (_name, record, sandbox, frameOrigin, directOrigin) => {
    expect(spec(record)).toMatchObject({ sandbox, frameOrigin, directOrigin });
  });

  it('grants no same-origin rights to a frame on the page origin', () => {
    for (const record of [app('d', { frontend_direct: true }), app('ops-support-center')]) {
      expect(spec(record, { base: PAGE })).toMatchObject({ sandbox: 'allow-scripts allow-forms allow-popups', frameOrigin: null, directOrigin: null });
    }
    expect(spec(app('ops-support-center')).allow).toBe('microphone');
  });

  it('joins with & after an existing query', () => {
    expect(withQuery('/a?x#f', [['b', '2']])).toBe('/a?x&b=2#f');
    expect(withQuery('/a', [['b', '']])).toBe('/a');
  });
});

describe('message acceptance', () => {
  const frameWindow = {};
  const request = { __bridge: true, id: 'r1', method: 'listAccounts' };
  const opaque = { window: frameWindow, frameOrigin: null };
  const sameOrigin = { window: frameWindow, frameOrigin: BASE };

  it.each([
    ['opaque frame request', opaque, { source: frameWindow, origin: 'null', data: request }, 'bridge'],
    ['same-origin frame request', sameOrigin, { source: frameWindow, origin: BASE, data: request }, 'bridge'],
    ['numeric id', opaque, { source: frameWindow, origin: 'null', data: { ...request, id: 4 } }, 'bridge'],
    ['host action', opaque, { source: frameWindow, origin: 'null', data: { __quillmarHostAction: 'exit-workplan' } }, 'hostAction'],
    ['another window', opaque, { source: {}, origin: 'null', data: request }, null],
    ['navigated same-origin frame', sameOrigin, { source: frameWindow, origin: 'http://evil.test', data: request }, null],
    ['opaque frame claiming an origin', opaque, { source: frameWindow, origin: PAGE, data: request }, null],
    ['host action from elsewhere', sameOrigin, { source: frameWindow, origin: 'http://evil.test', data: { __quillmarHostAction: 'exit-workplan' } }, null],
    ['unknown host action', opaque, { source: frameWindow, origin: 'null', data: { __quillmarHostAction: 'reboot' } }, null],
    ['no marker', opaque, { source: frameWindow, origin: 'null', data: { id: 'r', method: 'x' } }, null],
    ['no method', opaque, { source: frameWindow, origin: 'null', data: { __bridge: true, id: 'r' } }, null],
    ['no id', opaque, { source: frameWindow, origin: 'null', data: { __bridge: true, method: 'x' } }, null],
    ['text data', opaque, { source: frameWindow, origin: 'null', data: 'hi' }, null],
    ['no frame', { window: null, frameOrigin: null }, { source: null, origin: 'null', data: request }, null],
  ])('%s', (_name, frame, event, kind) => {
    expect(acceptMessage(event, frame)?.kind ?? null).toBe(kind);
  });

  it('replies to the known origin, "*" only for opaque frames', () => {
    expect(replyTarget(sameOrigin)).toBe(BASE);
    expect(replyTarget(opaque)).toBe('*');
  });
});
