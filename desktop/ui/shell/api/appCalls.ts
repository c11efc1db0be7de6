import { parseJsonText } from '../device/failure';
import { path as encodedPath } from '../device/path';
import { connection } from '../session/connection';
import { getHubToken } from '../session/tokens';
import { appUrl } from './appPath';

export interface BinaryReply {
  __binary: true;
  contentType: string;
  base64: string;
}

export interface UploadDescriptor {
  base64?: string;
  mime?: string;
  name?: string;
  field?: string;
  fields?: Record<string, unknown>;
}

/** A failed app call: the server's message plus the reply's status, code, type and body. */
export class AppCallError extends Error {
  readonly status?: number;
  readonly code?: unknown;
  readonly type?: unknown;
  readonly detail?: unknown;
  constructor(message: string, extra: { status?: number; code?: unknown; type?: unknown; detail?: unknown } = {}) {
    super(message);
    this.name = 'AppCallError';
    Object.assign(this, extra);
  }
}

export const PROXY_PATH_TEXT = '应用代理仅允许调用 /api/*';
export const BRIDGE_PATH_TEXT = '应用桥接路径无效';

function appHeaders(appToken: string): Record<string, string> {
  const headers: Record<string, string> = { Authorization: `Bearer ${appToken}` };
  if (connection.isRelay()) headers['X-MC-Token'] = getHubToken();
  return headers;
}

function uploadOf(body: unknown): UploadDescriptor | null {
  const upload = (body as { __upload?: UploadDescriptor } | null)?.__upload;
  return upload && typeof upload.base64 === 'string' ? upload : null;
}

export function base64ToBytes(base64: string): Uint8Array<ArrayBuffer> {
  const text = atob(base64);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  return bytes;
}

function bytesToBase64(bytes: Uint8Array): string {
  let text = '';
  const chunk = 0x8000;
  for (let i = 0; i < bytes.length; i += chunk) text += String.fromCharCode(...bytes.subarray(i, i + chunk));
  return btoa(text);
}

const isJsonOrText = (type: string) => /json|^text\//i.test(type);

/** 2xx replies: binary when typed as neither JSON nor text, else JSON ({} when empty, {raw} when not JSON). */
async function readAppReply(reply: Response): Promise<unknown> {
  const type = reply.headers.get('content-type');
  if (type && !isJsonOrText(type)) {
    return { __binary: true, contentType: type, base64: bytesToBase64(new Uint8Array(await reply.arrayBuffer())) };
  }
  return parseAppText(await reply.text());
}

function parseAppText(text: string): Record<string, unknown> {
  if (!text) return {};
  const parsed = parseJsonText(text);
  return parsed === undefined ? { raw: text } : (parsed as Record<string, unknown>);
}

const text = (value: unknown): string | undefined => (typeof value === 'string' && value ? value : undefined);

async function appFailure(reply: Response, withMsg: boolean): Promise<AppCallError> {
  const body = parseAppText(await reply.text());
  const error = body.error as { message?: unknown; code?: unknown; type?: unknown } | string | undefined;
  const nested = typeof error === 'object' && error !== null ? error : undefined;
  const message =
    text(error) ??
    text(nested?.message) ??
    (withMsg ? text(body.msg) : undefined) ??
    text(body.message) ??
    text(body.raw) ??
    `${reply.status} ${reply.statusText}`;
  return new AppCallError(message, {
    status: reply.status,
    code: body.code ?? nested?.code,
    type: body.type ?? nested?.type,
    detail: body,
  });
}

function formBody(upload: UploadDescriptor): FormData {
  const form = new FormData();
  for (const [key, value] of Object.entries(upload.fields ?? {})) form.append(key, String(value));
  const blob = new Blob([base64ToBytes(upload.base64 ?? '')], { type: upload.mime || 'application/octet-stream' });
  form.append('file', blob, upload.name || 'upload');
  return form;
}

export async function appBridgeCall(method: string, path: string, body: unknown, appToken: string): Promise<unknown> {
  const url = appUrl(connection.getBase(), '', path);
  if (!url) throw new AppCallError(BRIDGE_PATH_TEXT);
  const headers = appHeaders(appToken);
  const upload = uploadOf(body);
  let payload: BodyInit | undefined;
  if (upload) payload = formBody(upload);
  else if (body !== undefined && body !== null) {
    headers['Content-Type'] = 'application/json';
    payload = JSON.stringify(body);
  }
  const reply = await fetch(url, { method, headers, body: payload });
  if (!reply.ok) throw await appFailure(reply, false);
  return readAppReply(reply);
}

const cleanName = (name: string) => name.replace(/[\r\n"]/g, '_');

/** A multipart body written out by hand so the file part's field and file names are exactly ours. */
export function multipartBody(upload: UploadDescriptor, now = Date.now()): { body: Uint8Array; contentType: string } {
  const boundary = `----QuillmarAppUpload${now.toString(36)}${Math.random().toString(36).slice(2)}`;
  const encoder = new TextEncoder();
  const parts: Uint8Array[] = [];
  for (const [key, value] of Object.entries(upload.fields ?? {})) {
    parts.push(encoder.encode(`--${boundary}\r\nContent-Disposition: form-data; name="${cleanName(key)}"\r\n\r\n${String(value)}\r\n`));
  }
  parts.push(
    encoder.encode(
      `--${boundary}\r\nContent-Disposition: form-data; name="${cleanName(upload.field || 'file')}"; filename="${cleanName(upload.name || 'upload')}"\r\n` +
        `Content-Type: ${(upload.mime || 'application/octet-stream').replace(/[\r\n]/g, '')}\r\n\r\n`,
    ),
  );
  parts.push(base64ToBytes(upload.base64 ?? ''));
  parts.push(encoder.encode(`\r\n--${boundary}--\r\n`));
  const size = parts.reduce((sum, part) => sum + part.length, 0);
  const body = new Uint8Array(size);
  let offset = 0;
  for (const part of parts) {
    body.set(part, offset);
    offset += part.length;
  }
  return { body, contentType: `multipart/form-data; boundary=${boundary}` };
}

const PASSED_HEADERS = new Map([
  ['idempotency-key', 'Idempotency-Key'],
  ['accept', 'Accept'],
]);

export async function appProxyCall(
  appId: string,
  method: string,
  path: string,
  body: unknown,
  appToken: string,
  callerHeaders: Record<string, unknown> = {},
): Promise<unknown> {
  if (!path.startsWith('/api/')) throw new AppCallError(PROXY_PATH_TEXT);
  const prefix = encodedPath`/app/${appId}`;
  const url = appUrl(connection.getBase(), prefix, path, `${prefix}/api/`);
  if (!url) throw new AppCallError(PROXY_PATH_TEXT);
  const headers = appHeaders(appToken);
  for (const [name, value] of Object.entries(callerHeaders ?? {})) {
    const allowed = PASSED_HEADERS.get(name.toLowerCase());
    if (allowed && typeof value === 'string') headers[allowed] = value;
  }
  const upload = uploadOf(body);
  let payload: BodyInit | undefined;
  if (upload) {
    const multipart = multipartBody(upload);
    headers['Content-Type'] = multipart.contentType;
    payload = multipart.body as unknown as BodyInit;
  } else if (body !== undefined && body !== null) {
    headers['Content-Type'] = 'application/json';
    payload = JSON.stringify(body);
  }
  const reply = await fetch(url, { method, headers, body: payload });
  if (!reply.ok) throw await appFailure(reply, true);
  return readAppReply(reply);
}
