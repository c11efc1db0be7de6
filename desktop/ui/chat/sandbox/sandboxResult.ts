// A `sandbox-preview` result read for its box.
import { rewriteSandboxUrl } from '../../shell/api';

export interface SandboxResult {
  url: string;
  title: string;
  kind: string;
  status: string;
  error: string;
  logs: string[];
}

const text = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

function object(value: unknown): Record<string, unknown> | null {
  if (typeof value === 'string') {
    try {
      return object(JSON.parse(value));
    } catch {
      return null;
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

/** The box's fields; null when the result names no page (its text is shown instead). */
export function readSandboxResult(result: unknown): SandboxResult | null {
  const record = object(result);
  const address = text(record?.preview_url) || text(record?.url);
  if (!record || !address) return null;
  const logs = Array.isArray(record.logs) ? record.logs.map((line) => String(line)) : typeof record.logs === 'string' ? record.logs.split('\n') : [];
  return {
    url: rewriteSandboxUrl(address),
    title: text(record.title) || '预览',
    kind: text(record.kind),
    status: text(record.status),
    error: text(record.error),
    logs: logs.filter((line) => line.trim() !== ''),
  };
}

/** Same-origin access is granted only to a frame whose origin differs from the page's. */
export function sandboxFlags(url: string, pageOrigin: string): string {
  let sameOrigin = false;
  try {
    sameOrigin = new URL(url, pageOrigin).origin === pageOrigin;
  } catch {
    sameOrigin = true;
  }
  return sameOrigin ? 'allow-scripts allow-forms allow-popups allow-modals' : 'allow-scripts allow-same-origin allow-forms allow-popups allow-modals';
}
