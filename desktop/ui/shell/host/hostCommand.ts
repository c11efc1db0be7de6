import { invoke, isDesktopHost } from '@pollux/page';
import { recordUsage } from '../api/usageHook';

/** The page runs inside the desktop host; asked afresh on every call. */
export const isDesktop = (): boolean => isDesktopHost();

/** A host command's refusal, carrying the host's own text as the message. */
export class HostCommandError extends Error {
  readonly command: string;
  readonly hostValue: unknown;
  constructor(command: string, hostValue: unknown) {
    super(hostErrorText(hostValue));
    this.name = 'HostCommandError';
    this.command = command;
    this.hostValue = hostValue;
  }
}

export function hostErrorText(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value instanceof Error) return value.message;
  const message = (value as { message?: unknown } | null)?.message;
  if (typeof message === 'string') return message;
  try {
    return JSON.stringify(value);
  } catch {
    return String(value);
  }
}

/** Calls a host command; a refusal is recorded as `error.native` and rethrown with the host's text. */
export async function invokeHost<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T> {
  try {
    return (await invoke(command, args)) as T;
  } catch (error) {
    const failure = new HostCommandError(command, error);
    recordUsage('error.native', { command: command.slice(0, 64), message: failure.message });
    throw failure;
  }
}

/** Bytes travel to the host as a JSON list of numbers. */
export const bytesToJson = (bytes: Uint8Array | ArrayBuffer | number[]): number[] =>
  Array.isArray(bytes) ? bytes : Array.from(bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes));

/** Byte results come back as an ArrayBuffer or a list of numbers. */
export function bytesFromHost(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) return value;
  if (value instanceof ArrayBuffer) return new Uint8Array(value);
  if (ArrayBuffer.isView(value)) return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  if (Array.isArray(value)) return Uint8Array.from(value as number[]);
  throw new Error('主机返回的文件内容格式不正确');
}
