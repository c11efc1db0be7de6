import { bytesFromHost, bytesToJson, invokeHost, isDesktop } from './hostCommand';

type Bytes = Uint8Array | ArrayBuffer | number[];

export const ATTACHMENT_MAX_BYTES = 52428800;

const SAVE_ONLY_IN_DESKTOP = '非桌面端不支持原生保存';
const PICK_ONLY_IN_DESKTOP = '仅桌面客户端支持选择目录';
const LOCAL_ONLY_IN_DESKTOP = '仅桌面客户端支持本地目录同步';
const DROP_ONLY_IN_DESKTOP = '仅桌面客户端支持拖拽读取文件';

export interface LocalEntry {
  path: string;
  is_dir: boolean;
  size: number;
  mtime: number;
}

function requireDesktop(text: string): void {
  if (!isDesktop()) throw new Error(text);
}

/** Saves into the Downloads folder; resolves to the saved path. */
export async function saveToDownloads(name: string, bytes: Bytes): Promise<string> {
  requireDesktop(SAVE_ONLY_IN_DESKTOP);
  return invokeHost<string>('save_download', { name, data: bytesToJson(bytes) });
}

/** Asks where to save; resolves to the path, or null when the user cancels. */
export async function saveAs(name: string, bytes: Bytes): Promise<string | null> {
  requireDesktop(SAVE_ONLY_IN_DESKTOP);
  return invokeHost<string | null>('save_as', { name, data: bytesToJson(bytes) });
}

export async function pickDirectory(): Promise<string | null> {
  requireDesktop(PICK_ONLY_IN_DESKTOP);
  return invokeHost<string | null>('pick_directory');
}

export async function localScan(root: string): Promise<LocalEntry[]> {
  requireDesktop(LOCAL_ONLY_IN_DESKTOP);
  return invokeHost<LocalEntry[]>('local_scan', { root });
}

export async function localRead(root: string, path: string): Promise<Uint8Array> {
  requireDesktop(LOCAL_ONLY_IN_DESKTOP);
  return bytesFromHost(await invokeHost('local_read', { root, path }));
}

export async function localWrite(root: string, path: string, bytes: Bytes): Promise<void> {
  requireDesktop(LOCAL_ONLY_IN_DESKTOP);
  await invokeHost('local_write', { root, path, data: bytesToJson(bytes) });
}

export async function localMkdir(root: string, path: string): Promise<void> {
  requireDesktop(LOCAL_ONLY_IN_DESKTOP);
  await invokeHost('local_mkdir', { root, path });
}

export async function localDelete(root: string, path: string): Promise<void> {
  requireDesktop(LOCAL_ONLY_IN_DESKTOP);
  await invokeHost('local_delete', { root, path });
}

/** Reads a file dropped on the window; `maxBytes` is left out for no limit. */
export async function readDroppedFile(path: string, maxBytes?: number): Promise<Uint8Array> {
  requireDesktop(DROP_ONLY_IN_DESKTOP);
  const args: Record<string, unknown> = { path };
  if (maxBytes !== undefined) args.maxBytes = maxBytes;
  return bytesFromHost(await invokeHost('read_dropped_file', args));
}
