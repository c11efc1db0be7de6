// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { STREAMING_HASH_FROM, sha256Hex, sha256HexOfText } from './sha256';

describe('sha256Hex', () => {
  it('hashes small blobs', async () => {
    expect(await sha256Hex(new Blob(['abc']))).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
  });

  it('hashes a text as its UTF-8 bytes', async () => {
    expect(sha256HexOfText('abc')).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
    expect(sha256HexOfText('画布')).toBe(await sha256Hex(new Blob(['画布'])));
  });

  it('streams big blobs to the same digest as the one-shot path', async () => {
    const chunk = new Uint8Array(1024 * 1024).fill(7);
    const parts = Array.from({ length: STREAMING_HASH_FROM / chunk.length + 1 }, () => chunk);
    const big = new Blob(parts);
    const whole = Buffer.from(await crypto.subtle.digest('SHA-256', await big.arrayBuffer())).toString('hex');
    expect(await sha256Hex(big)).toBe(whole);
  });
});

describe('sha256Hex without Web Crypto', () => {
  it('gives the same digest as Node through the fallback', async () => {
    const bytes = new Uint8Array(300_000).map((_, i) => (i * 31) & 0xff);
    const { createHash } = await import('node:crypto');
    const expected = createHash('sha256').update(bytes).digest('hex');
    const original = Object.getOwnPropertyDescriptor(globalThis, 'crypto');
    Object.defineProperty(globalThis, 'crypto', { value: {}, configurable: true });
    try {
      expect(await sha256Hex(new Blob([bytes]))).toBe(expected);
    } finally {
      Object.defineProperty(globalThis, 'crypto', original!);
    }
    expect(await sha256Hex(new Blob([bytes]))).toBe(expected);
  });
});
