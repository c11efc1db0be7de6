// The mini-apps run foreign-looking code in app frames: one inline script each, no inline event
// attributes and no script URLs, so the page policy can allow exactly that script by its hash.
import { readdirSync, readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';

const folder = `${process.cwd()}/miniapps/`;
const pages = readdirSync(folder, { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => [entry.name, readFileSync(`${folder}${entry.name}/index.html`, 'utf8')] as const);

describe('mini-app pages', () => {
  it('are the three shipped ones', () => {
    expect(pages.map(([name]) => name).sort()).toEqual(['myapp', 'reelbox', 'sample']);
  });

  it.each(pages)('%s has exactly one inline script and nothing else that runs', (_name, html) => {
    const scripts = [...html.matchAll(/<script\b([^>]*)>/gi)];
    expect(scripts).toHaveLength(1);
    expect(scripts[0][1].trim()).toBe('');
    expect(html).not.toMatch(/\son[a-z]+\s*=/i);
    expect(html).not.toMatch(/javascript:/i);
    expect(html).not.toMatch(/\.innerHTML\s*=|insertAdjacentHTML|document\.write/);
  });
});

describe('reelbox manifest', () => {
  const manifest = JSON.parse(readFileSync(`${folder}reelbox/manifest.example.json`, 'utf8'));
  it('declares 42 capabilities with their connector addresses', () => {
    expect(manifest.capabilities).toHaveLength(42);
    for (const capability of manifest.capabilities) {
      const path = capability.id.slice('douyin.'.length).replaceAll('.', '/').replace('send_comment', 'send-comment');
      expect(capability.url).toBe(`zuridudera://douyin/${path}`);
      expect(capability.method).toBe('POST');
    }
    expect(manifest.capabilities.filter((capability: { parameters?: unknown }) => capability.parameters)).toHaveLength(2);
  });
});
