// Reading an expert package: which files it keeps, whether it holds what an assistant needs, and the
// persona, name, description and hooks it declares. Nothing here touches the network.
import { listZipNames, readZipEntries, type ZipError } from '../../shared/zip';
import { parseFrontMatter, readmeSummary } from './frontMatter';

export interface ExpertHooks {
  events: string[];
  commandCount: number;
}

export interface ExpertPackage {
  baseName: string;
  name: string;
  description: string;
  systemRole: string;
  /** The front matter's emoji, the icon when the package has no usable avatar image. */
  emoji: string;
  /** The first avatar image, made into the icon by the page. */
  avatar: { path: string; bytes: Uint8Array } | null;
  slugCount: number;
  files: Map<string, Uint8Array>;
  hooks: ExpertHooks | null;
}

export type ExpertRead = { ok: true; value: ExpertPackage } | { ok: false; message: string };

export const NOT_A_ZIP = '解压失败:这不是有效的 zip 文件。';
export const TOO_LARGE = '专家包过大，已取消导入（不会上传）。';

const utf8 = new TextDecoder('utf-8', { fatal: true });
const text = new TextDecoder();

/** Names flagged UTF-8 are UTF-8; unflagged ones are tried as UTF-8, else read as GB 18030. */
export function decodeZipName(raw: Uint8Array, flagged: boolean): string {
  if (flagged) return text.decode(raw);
  try {
    return utf8.decode(raw);
  } catch {
    return new TextDecoder('gb18030').decode(raw);
  }
}

const DROPPED_FOLDERS = ['node_modules', 'logs'];

/** A path as kept in the package, or null when it is dropped. */
export function keptPath(path: string): string | null {
  if (path.startsWith('/') || path.includes('\\') || /^[A-Za-z]:/.test(path)) return null;
  const segments = path.split('/');
  if (segments.some((segment) => segment === '' || segment === '.' || segment === '..')) return null;
  if (segments.some((segment) => segment.startsWith('.'))) return null;
  if (segments.slice(0, -1).some((segment) => DROPPED_FOLDERS.includes(segment))) return null;
  if (segments.at(-1)!.toLowerCase().endsWith('.log')) return null;
  return path;
}

/** The single top folder to strip: when nothing starts with "agents/" but "<top>/agents/…" exists. */
export function topFolder(names: readonly string[]): string | null {
  if (names.some((name) => name.startsWith('agents/'))) return null;
  const match = names.map((name) => /^([^/]+)\/agents\//.exec(name)).find(Boolean);
  return match && keptPath(match[1]) !== null && !/^[A-Za-z]:/.test(match[1]) ? match[1] : null;
}

const stripTop = (name: string, top: string | null) => (top && name.startsWith(`${top}/`) ? name.slice(top.length + 1) : name);

const AGENT_FILE = /^agents\/[^/]+\.md$/;
const SKILL_FILE = /^skills\/[^/]+\/SKILL\.md$/;
const AVATAR_FILE = /^avatars\/[^/]+\.(png|jpe?g|webp|gif)$/i;

export function missingParts(paths: readonly string[]): string | null {
  const lines = [
    ...(paths.some((path) => AGENT_FILE.test(path)) ? [] : ['· agents/<name>.md（角色设定）']),
    ...(paths.some((path) => SKILL_FILE.test(path)) ? [] : ['· skills/<技能>/SKILL.md（至少一个内置技能）']),
  ];
  return lines.length ? ['专家包缺少必要内容,已取消导入(不会上传):', ...lines].join('\n') : null;
}

export function readHooks(bytes: Uint8Array | undefined): ExpertHooks | null {
  if (!bytes) return null;
  try {
    const hooks = (JSON.parse(text.decode(bytes)) as { hooks?: unknown })?.hooks;
    if (!hooks || typeof hooks !== 'object' || Array.isArray(hooks)) return null;
    const events = Object.keys(hooks);
    const commandCount = Object.values(hooks as Record<string, unknown>).reduce<number>(
      (sum, items) =>
        sum + (Array.isArray(items) ? items.reduce<number>((n, item) => n + (Array.isArray((item as { hooks?: unknown })?.hooks) ? (item as { hooks: unknown[] }).hooks.length : 0), 0) : 0),
      0,
    );
    return events.length ? { events, commandCount } : null;
  } catch {
    return { events: ['(hooks.json 解析失败)'], commandCount: 0 };
  }
}

export const hooksWarning = (hooks: ExpertHooks | null): string =>
  hooks
    ? `\n\n⚠️ 检测到内置 hooks（${hooks.events.join('、')};共 ${hooks.commandCount} 条命令）：此专家包含可执行脚本，安装方设备会在会话/工具事件时自动运行，请确认来源可信。`
    : '';

const failure = (error: ZipError): ExpertRead => ({ ok: false, message: error === 'corrupt' || error === 'unsupported' ? NOT_A_ZIP : TOO_LARGE });

export function readExpertZip(fileName: string, bytes: Uint8Array): ExpertRead {
  if (!fileName.toLowerCase().endsWith('.zip')) return { ok: false, message: '请选择 .zip 格式的专家包文件。' };
  const options = { decodeName: decodeZipName, limitWantedOnly: true };
  const names = listZipNames(bytes, options);
  if (!names.ok) return { ok: false, message: NOT_A_ZIP };
  const top = topFolder(names.value);
  const read = readZipEntries(bytes, (name) => keptPath(stripTop(name, top)) !== null, options);
  if (!read.ok) return failure(read.error);
  const files = new Map([...read.value].map(([name, data]) => [stripTop(name, top), data]));
  const paths = [...files.keys()];
  const missing = missingParts(paths);
  if (missing) return { ok: false, message: missing };

  const agentPath = paths.find((path) => AGENT_FILE.test(path))!;
  const matter = parseFrontMatter(text.decode(files.get(agentPath)));
  const readme = files.has('README.md') ? readmeSummary(text.decode(files.get('README.md'))) : { title: '', line: '' };
  const baseName = top ?? fileName.replace(/\.zip$/i, '');
  const avatarPath = paths.find((path) => AVATAR_FILE.test(path));
  return {
    ok: true,
    value: {
      baseName,
      name: readme.title || matter.fields.name || baseName,
      description: readme.line || matter.fields.description || '',
      systemRole: matter.body,
      emoji: matter.fields.emoji ?? '',
      avatar: avatarPath ? { path: avatarPath, bytes: files.get(avatarPath)! } : null,
      slugCount: new Set(paths.filter((path) => SKILL_FILE.test(path)).map((path) => path.split('/')[1])).size,
      files,
      hooks: readHooks(files.get('hooks/hooks.json')),
    },
  };
}
