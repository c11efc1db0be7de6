// The checks a market project's fields pass before it is saved.

/** As typed: lower case, runs of spaces or underscores become "-". */
export const normaliseIdentifier = (text: string): string => text.toLowerCase().replace(/[\s_]+/g, '-');

/** The format checks, without uniqueness; null when the identifier is well formed. */
export function identifierFormatError(identifier: string): string | null {
  if (!identifier) return 'identifier 必填。';
  if (/[A-Z]/.test(identifier)) return 'identifier 必须使用小写字母。';
  if (!/^[a-z0-9-]+$/.test(identifier)) return 'identifier 只能包含小写字母、数字和 -。';
  if (identifier.startsWith('-') || identifier.endsWith('-')) return 'identifier 不能以 - 开头或结尾。';
  if (identifier.includes('--')) return 'identifier 不能包含连续的 -。';
  return null;
}

export function identifierError(identifier: string, taken: readonly string[]): string | null {
  return identifierFormatError(identifier) ?? (taken.includes(identifier) ? 'identifier 已存在，不能重名。' : null);
}

export function nameError(name: string, taken: readonly string[]): string | null {
  const trimmed = name.trim();
  if (!trimmed) return '名称必填。';
  return taken.some((other) => other.trim() === trimmed) ? '名称已存在，不能重名。' : null;
}

const PART = '[A-Za-z0-9][A-Za-z0-9_.-]*';
const HOSTS = '(?:github\\.com|gitee\\.com)';
const REPOSITORY = new RegExp(`^(?:https?://(?:www\\.)?${HOSTS}/|ssh://git@${HOSTS}/|git@${HOSTS}:)${PART}/${PART}(?:\\.git)?/?$`, 'i');

export function repositoryError(address: string, required: boolean): string | null {
  const trimmed = address.trim();
  if (!trimmed) return required ? '请填写 Git 开源仓库地址。' : null;
  return REPOSITORY.test(trimmed) ? null : '请输入有效的 GitHub 或 Gitee 仓库地址。';
}

export const EXAMPLE_MCP_URL = 'https://mcp.example.com/mcp';

export function mcpUrlError(url: string): string | null {
  const trimmed = url.trim();
  if (!trimmed) return '请填写服务端 URL。';
  let parsed: URL;
  try {
    parsed = new URL(trimmed);
  } catch {
    return `请输入完整有效的服务端 URL，例如 ${EXAMPLE_MCP_URL}`;
  }
  return ['http:', 'https:', 'ws:', 'wss:'].includes(parsed.protocol) ? null : '服务端 URL 仅支持 http、https、ws 或 wss 协议。';
}

export function headersError(text: string): string | null {
  if (!text.trim()) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return 'Headers 格式不正确，请输入 JSON 对象，例如 {"X-API":"v1"}。';
  }
  if (!parsed || typeof parsed !== 'object' || Array.isArray(parsed)) return 'Headers 必须是 JSON 对象。';
  const entries = Object.entries(parsed as Record<string, unknown>);
  return entries.every(([key, value]) => key.trim() !== '' && typeof value === 'string') ? null : 'Headers 的字段名不能为空，字段值必须是字符串。';
}

const SEMVER =
  /^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(?:-((?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*)(?:\.(?:0|[1-9]\d*|\d*[A-Za-z-][0-9A-Za-z-]*))*))?(?:\+([0-9A-Za-z-]+(?:\.[0-9A-Za-z-]+)*))?$/;

export function versionError(version: string): string | null {
  const trimmed = version.trim();
  if (!trimmed) return '版本号必填，请使用 0.1.0 或 1.2.3-beta.1 格式。';
  return SEMVER.test(trimmed) ? null : '版本号格式不正确，请使用 0.1.0 或 1.2.3-beta.1 格式。';
}
