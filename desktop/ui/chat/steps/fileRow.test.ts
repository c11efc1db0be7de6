import { describe, expect, it } from 'vitest';
import { decodeBase64, readFileOffer, sizeLabel } from './fileRow';

describe('file download row', () => {
  it.each([
    [0, ''],
    [512, '512 B'],
    [1536, '1.5 KB'],
    [3 * 1024 * 1024, '3.0 MB'],
  ])('size %i reads %j', (bytes, label) => expect(sizeLabel(bytes)).toBe(label));

  it.each([
    [{ name: 'a.pdf', size: 10, workspace_id: 'w', path: 'p/a.pdf' }, { name: 'a.pdf', size: 10, workspaceId: 'w', path: 'p/a.pdf' }],
    ['{"path":"x"}', { name: '文件', size: 0, workspaceId: '', path: 'x' }],
    ['not json', { name: '文件', size: 0, workspaceId: '', path: '' }],
  ])('offer of %j', (result, offer) => expect(readFileOffer(result)).toEqual(offer));

  it('decodes base64 across slice borders', () => {
    const bytes = new Uint8Array(200_000).map((_, i) => i % 251);
    let binary = '';
    for (const byte of bytes) binary += String.fromCharCode(byte);
    expect(decodeBase64(btoa(binary))).toEqual(bytes);
  });
});
