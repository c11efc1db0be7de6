// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../engine/types';
import { artifactPanelOpen } from './closedArtifacts';
import { artifactFileName, fencedBlocks, findArtifact } from './findArtifact';

const reply = (id: string, content: string, role: 'assistant' | 'user' = 'assistant'): ChatMessage => ({ id, role, content, createdAt: '' });

describe('artifact finder', () => {
  it.each<[string, string, { language: string; code: string } | null]>([
    ['an html block', 'see\n```html\n<p>hi</p>\n```\n', { language: 'html', code: '<p>hi</p>' }],
    ['the last runnable block wins', '```svg\n<svg/>\n```\n```python\nx\n```\n```Mermaid\ngraph TD\n```', { language: 'mermaid', code: 'graph TD' }],
    ['an unterminated last block counts', '```tsx\nexport default function App() {}', { language: 'tsx', code: 'export default function App() {}' }],
    ['tildes and indented fences', '   ~~~~jsx\n<App/>\n~~~\n~~~~', { language: 'jsx', code: '<App/>\n~~~' }],
    ['a longer closing fence closes', '```react\nx\n`````\n', { language: 'react', code: 'x' }],
    ['four spaces of indent is no fence', '    ```html\n<p/>\n    ```', null],
    ['blank runnable code is skipped', '```html\n<b/>\n```\n```html\n  \n```', { language: 'html', code: '<b/>' }],
    ['no runnable language', '```js\nalert(1)\n```', null],
  ])('%s', (_name, content, expected) => {
    const found = findArtifact([reply('m1', content)]);
    expect(found && { language: found.language, code: found.code }).toEqual(expected);
  });

  it('takes the newest reply that has one, ignoring user messages', () => {
    const messages = [reply('a', '```html\n<i/>\n```'), reply('b', 'plain'), reply('u', '```html\n<u/>\n```', 'user')];
    expect(findArtifact(messages)?.messageId).toBe('a');
  });

  it('keeps a closed reply closed until a newer reply brings one', () => {
    const closed = new Set(['a']);
    expect(artifactPanelOpen(findArtifact([reply('a', '```svg\n<svg/>\n```')]), closed)).toBe(false);
    expect(artifactPanelOpen(findArtifact([reply('a', '```svg\n<svg/>\n```'), reply('b', '```svg\n<svg/>\n```')]), closed)).toBe(true);
  });

  it.each([
    ['html', 'artifact.html'],
    ['svg', 'artifact.svg'],
    ['mermaid', 'artifact.mmd'],
    ['react', 'artifact.jsx'],
    ['tsx', 'artifact.tsx'],
    ['other', 'artifact.txt'],
  ])('file name for %s', (language, name) => {
    expect(artifactFileName(language)).toBe(name);
  });

  it('splits CRLF text into blocks', () => {
    expect(fencedBlocks('```html\r\n<a/>\r\n```')).toEqual([{ language: 'html', code: '<a/>' }]);
  });
});
