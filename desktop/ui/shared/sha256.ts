import { sha256 } from '@noble/hashes/sha2.js';
import { bytesToHex } from '@noble/hashes/utils.js';

/** Above this size the digest streams over the blob's chunks instead of holding a second copy. */
export const STREAMING_HASH_FROM = 32 * 1024 * 1024;

const hex = (bytes: ArrayBuffer | Uint8Array): string =>
  bytesToHex(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));

/** Web Crypto's digest, absent on an insecure origin in a plain browser. */
const subtle = (): SubtleCrypto | undefined => globalThis.crypto?.subtle;

/** Lower-case hexadecimal SHA-256 of a blob's bytes. */
export async function sha256Hex(blob: Blob): Promise<string> {
  const webCrypto = subtle();
  if (webCrypto && blob.size <= STREAMING_HASH_FROM) return hex(await webCrypto.digest('SHA-256', await blob.arrayBuffer()));
  const hash = sha256.create();
  const reader = blob.stream().getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    hash.update(value);
  }
  return hex(hash.digest());
}
