import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

/** Above this size the digest streams over the blob's chunks instead of holding a second copy. */
export const STREAMING_HASH_FROM = 32 * 1024 * 1024;
const HASH_SLICE = 1024 * 1024;

const hex = (bytes: ArrayBuffer | Uint8Array): string =>
  bytesToHex(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));

/** Web Crypto's digest, absent on an insecure origin in a plain browser. */
const subtle = (): SubtleCrypto | undefined => globalThis.crypto?.subtle;

/** Lower-case hexadecimal SHA-256 of a blob's bytes. */
export async function sha256Hex(blob: Blob): Promise<string> {
  const webCrypto = subtle();
  if (webCrypto && blob.size <= STREAMING_HASH_FROM) return hex(await webCrypto.digest('SHA-256', await blob.arrayBuffer()));
  const hash = sha256.create();
  // one small slice at a time: each is garbage as soon as it is hashed
  for (let at = 0; at < blob.size; at += HASH_SLICE) {
    hash.update(new Uint8Array(await blob.slice(at, at + HASH_SLICE).arrayBuffer()));
  }
  return hex(hash.digest());
}

/** Lower-case hexadecimal SHA-256 of a text's UTF-8 bytes (short texts: scripts, names). */
export const sha256HexOfText = (text: string): string => hex(sha256(new TextEncoder().encode(text)));
