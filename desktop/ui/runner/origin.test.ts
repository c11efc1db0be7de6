import { describe, expect, it } from 'vitest';
import { bundleSource } from './bundle';
import { runnerPageUrl } from './origin';

describe('runnerPageUrl', () => {
  it.each([
    [{ protocol: 'pollux:', hostname: 'localhost', port: '' }, '', 'canvas-runner', 'pollux://canvas-runner/canvas-runner/index.html'],
    [{ protocol: 'pollux:', hostname: 'localhost', port: '' }, 'http://x:1', 'runner', 'pollux://runner/runner/index.html'],
    [{ protocol: 'http:', hostname: '127.0.0.1', port: '4100' }, '', 'canvas-runner', 'http://127.0.0.1:4101/canvas-runner/index.html'],
    [{ protocol: 'https:', hostname: 'app.example', port: '' }, '', 'runner', 'https://app.example:444/runner/index.html'],
    [{ protocol: 'http:', hostname: '127.0.0.1', port: '4100' }, 'http://127.0.0.1:9000/', 'runner', 'http://127.0.0.1:9000/runner/index.html'],
  ] as const)('%j with setting %j → %s', (page, setting, host, expected) => {
    expect(runnerPageUrl(host, 'index', page, setting)).toBe(expected);
  });

  it.each([
    [{ protocol: 'pollux:', hostname: 'localhost', port: '' }, 'pollux://runner/runner/mermaid.html'],
    [{ protocol: 'http:', hostname: '127.0.0.1', port: '4100' }, 'http://127.0.0.1:4101/runner/mermaid.html'],
  ] as const)('names a page of its own on %j', (page, expected) => {
    expect(runnerPageUrl('runner', 'mermaid', page, '')).toBe(expected);
  });
});

describe('bundleSource', () => {
  it('exports the start function as a module text', async () => {
    const source = bundleSource(function start(port) {
      port.postMessage('hi');
    });
    const module = await import(/* @vite-ignore */ `data:text/javascript,${encodeURIComponent(source)}`);
    const sent: unknown[] = [];
    module.start({ postMessage: (m: unknown) => sent.push(m) });
    expect(sent).toEqual(['hi']);
  });

  it('hands the start function its parts by name', async () => {
    const double = (value: number) => value * 2;
    const source = bundleSource((port, parts) => port.postMessage(parts.double(21)), { double });
    const module = await import(/* @vite-ignore */ `data:text/javascript,${encodeURIComponent(source)}`);
    const sent: unknown[] = [];
    module.start({ postMessage: (m: unknown) => sent.push(m) });
    expect(sent).toEqual([42]);
  });
});
