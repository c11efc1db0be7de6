import { invoke } from './bridge';
import { toBytes, type ByteInput } from './bytes';

export interface WriteFileOptions {
  append?: boolean;
  create?: boolean;
}

/** Writes bytes (or text, as UTF-8) to a path inside the file-system scope. */
export async function writeFile(
  path: string,
  data: Uint8Array | ArrayBuffer | string,
  options: WriteFileOptions = {},
): Promise<void> {
  const bytes = typeof data === 'string' ? new TextEncoder().encode(data) : data;
  await invoke('plugin:fs|write_file', { path, data: bytes, options: { ...options } });
}

/** Reads a file inside the file-system scope. */
export async function readFile(path: string): Promise<Uint8Array> {
  return toBytes(await invoke<ByteInput>('plugin:fs|read_file', { path }));
}
