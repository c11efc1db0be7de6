// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { inlineSafe, runnerPages } from './pages.mjs';

describe('inlined runner scripts', () => {
  it.each([
    ['a closing tag in a string', 'return "</script>";', '</script>'],
    ['upper case', "return '</SCRIPT>';", '</SCRIPT>'],
    ['a comment opener in a string', 'return "<!--x";', '<!--x'],
    ['a comment opener in a pattern', 'return /a<!--b/.test("a<!--b") ? "hit" : "miss";', 'hit'],
  ])('%s keeps its meaning and leaves no break-out text', (_name, code, result) => {
    const safe = inlineSafe(code);
    expect(safe).not.toMatch(/<\/script|<!--/i);
    expect(new Function(safe)()).toBe(result);
  });

  it('gives each artifact page its libraries before the one bootstrap', () => {
    const pages = runnerPages();
    expect(Object.keys(pages).sort()).toEqual(['canvas-runner/index.html', 'canvas-runner/plugin/host.html', 'canvas-runner/plugin/node.html', 'runner/index.html', 'runner/mermaid.html', 'runner/react.html']);
    // every script element ends where it was meant to: one closing tag per inlined file and the bootstrap
    const scriptsOf = (page: string) => page.match(/<\/script/gi)?.length;
    expect(scriptsOf(pages['runner/index.html']!)).toBe(1);
    expect(scriptsOf(pages['runner/mermaid.html']!)).toBe(2);
    expect(scriptsOf(pages['runner/react.html']!)).toBe(4);
    expect(scriptsOf(pages['canvas-runner/plugin/host.html']!)).toBe(3);
    expect(scriptsOf(pages['canvas-runner/plugin/node.html']!)).toBe(3);
    for (const page of Object.values(pages)) expect(page).not.toMatch(/<script[^>]*\ssrc=/i);
  });
});
