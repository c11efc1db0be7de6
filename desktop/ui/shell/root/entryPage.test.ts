import { describe, expect, it } from 'vitest';
import entryPageSource from '../../index.html?raw';

const page = new DOMParser().parseFromString(entryPageSource, 'text/html');

describe('entry page', () => {
  it('declares its own policy, with the trailing separator', () => {
    const meta = page.querySelector('meta[http-equiv="Content-Security-Policy"]');
    expect(meta?.getAttribute('content')).toBe(
      "default-src 'self'; img-src 'self' data: blob: https: http:; media-src 'self' data: blob: https: http:; " +
        "style-src 'self' 'unsafe-inline'; frame-src 'self' http: https: pollux://runner pollux://canvas-runner; " +
        "connect-src 'self' http://localhost:* ws://localhost:* http: https: ws: wss:; ",
    );
  });

  it('has the title, the language and an empty root', () => {
    expect(page.title).toBe('Pilot Deck');
    expect(page.documentElement.lang).toBe('zh-CN');
    expect(page.getElementById('root')?.childNodes.length).toBe(0);
  });

  it('loads one module script by address and has no inline script', () => {
    const scripts = [...page.querySelectorAll('script')];
    expect(scripts).toHaveLength(1);
    expect(scripts[0].type).toBe('module');
    expect(scripts[0].getAttribute('src')).toBeTruthy();
    expect(scripts[0].textContent).toBe('');
  });
});
