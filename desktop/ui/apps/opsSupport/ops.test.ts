import { describe, expect, it } from 'vitest';
import { OpsSupportProxyService, type ProxyPorts } from './OpsSupportProxyService';

function setup(initial = 'http://192.168.1.5:8080', desktop = true) {
  const log: string[] = [];
  const pending: Array<{ command: string; resolve: (value: unknown) => void; reject: (e: unknown) => void }> = [];
  const state = { base: initial, relay: false, desktop };
  const ports: ProxyPorts = {
    invoke: (command, args) =>
      new Promise((resolve, reject) => {
        log.push(`${command}${args.deviceBase ? ` ${String(args.deviceBase)}` : ''}`);
        pending.push({ command, resolve, reject });
      }),
    isDesktop: () => state.desktop,
    isRelay: () => state.relay,
    currentBase: () => state.base,
  };
  const answer = async (value: unknown) => {
    await waitFor(() => pending.length > 0);
    pending.shift()!.resolve(value);
  };
  return { service: new OpsSupportProxyService(ports), log, state, answer, pending };
}

async function waitFor(condition: () => boolean) {
  for (let i = 0; i < 100 && !condition(); i++) await Promise.resolve();
  if (!condition()) throw new Error('condition not reached');
}

const PROXY = `http://127.0.0.1:4100/${'a'.repeat(64)}`;

describe('ops-support proxy service', () => {
  it('shares one prepare between views and caches the address', async () => {
    const { service, log, answer } = setup();
    const one = service.prepare('http://192.168.1.5:8080');
    const two = service.prepare('http://192.168.1.5:8080');
    await answer(PROXY);
    expect(await one).toBe(PROXY);
    expect(await two).toBe(PROXY);
    expect(log).toEqual(['prepare_ops_support_localhost_proxy http://192.168.1.5:8080']);
    expect(service.cached('http://192.168.1.5:8080')).toBe(PROXY);
  });

  it('releases the old base before preparing the new one', async () => {
    const { service, log, state, answer } = setup();
    const first = service.reconcile(true);
    await answer(PROXY);
    await first;
    state.base = 'http://192.168.1.6:8080';
    const change = service.reconcile();
    await answer(null);
    await answer(PROXY);
    await change;
    expect(log).toEqual([
      'prepare_ops_support_localhost_proxy http://192.168.1.5:8080',
      'release_ops_support_localhost_proxy',
      'prepare_ops_support_localhost_proxy http://192.168.1.6:8080',
    ]);
    expect(service.cached('http://192.168.1.6:8080')).toBe(PROXY);
  });

  it('keeps the proxy when a notification brings the same base', async () => {
    const { service, log, answer } = setup();
    const first = service.reconcile(true);
    await answer(PROXY);
    await first;
    await service.reconcile();
    expect(log).toEqual(['prepare_ops_support_localhost_proxy http://192.168.1.5:8080']);
  });

  it('throws away a prepare answered after a release', async () => {
    const { service, answer, pending } = setup();
    const late = service.prepare('http://192.168.1.5:8080');
    await waitFor(() => pending.length > 0);
    const released = service.release();
    await answer(PROXY);
    await answer(null);
    await released;
    expect(await late).toBeNull();
    expect(service.cached('http://192.168.1.5:8080')).toBeUndefined();
  });

  it('treats a refused prepare as no proxy', async () => {
    const { service, pending } = setup();
    const result = service.prepare('http://192.168.1.5:8080');
    await waitFor(() => pending.length > 0);
    pending.shift()!.reject('无法建立客服中心本机安全连接');
    expect(await result).toBeNull();
  });

  it.each([
    ['outside the desktop', (s: ReturnType<typeof setup>['state']) => void (s.desktop = false)],
    ['in relay mode', (s: ReturnType<typeof setup>['state']) => void (s.relay = true)],
    ['over https', (s: ReturnType<typeof setup>['state']) => void (s.base = 'https://box.test')],
  ])('sends no prepare %s', async (_name, change) => {
    const { service, log, state } = setup();
    change(state);
    expect(await service.prepare(state.base)).toBeNull();
    await service.reconcile(true);
    if (!state.desktop) await service.reconcile();
    expect(log.filter((entry) => entry.startsWith('prepare'))).toEqual([]);
    if (!state.desktop) expect(log).toEqual([]);
  });
});

describe('ops-support frame base', () => {
  const R = 'https://hub.test/api/relay/d%201';
  const LAN = 'http://192.168.1.5:8080';
  it.each([
    ['desktop with a proxy', { desktop: true, relay: false, deviceBase: LAN, value: { deviceBase: LAN, base: PROXY } }, { base: PROXY, relayForm: false }],
    ['desktop, proxy refused', { desktop: true, relay: false, deviceBase: LAN, value: { deviceBase: LAN, base: null } }, { base: R, relayForm: true }],
    ['desktop, still preparing', { desktop: true, relay: false, deviceBase: LAN, value: { deviceBase: LAN, base: undefined } }, { base: null, relayForm: false }],
    ['desktop, value of another base', { desktop: true, relay: false, deviceBase: LAN, value: { deviceBase: 'http://x', base: PROXY } }, { base: null, relayForm: false }],
    ['plain browser', { desktop: false, relay: false, deviceBase: LAN, value: undefined }, { base: R, relayForm: true }],
    ['relay mode', { desktop: true, relay: true, deviceBase: R, value: undefined }, { base: R, relayForm: true }],
    ['https base', { desktop: true, relay: false, deviceBase: 'https://box.test', value: undefined }, { base: 'https://box.test', relayForm: false }],
  ])('%s', async (_name, inputs, expected) => {
    const { chooseOpsBase } = await import('./frameBase');
    expect(chooseOpsBase({ relayBase: R, ...inputs })).toEqual(expected);
  });

  it('has a relay base only with a device id and an https hub', async () => {
    const { relayBaseOf } = await import('./frameBase');
    expect(relayBaseOf('https://hub.test', 'd 1')).toBe(R);
    expect(relayBaseOf('http://hub.test', 'd1')).toBeNull();
    expect(relayBaseOf('https://hub.test', '')).toBeNull();
  });
});
