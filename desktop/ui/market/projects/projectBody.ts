// What the editor sends for a project: its form fields merged into the payload it already has.
import { isAssistantCategory } from '../community/installed';
import { EXAMPLE_MCP_URL } from './validation';

export interface ProjectForm {
  kind: string;
  identifier: string;
  name: string;
  description: string;
  icon: string;
  category: string;
  homepage: string;
  version: string;
  /** Comma-separated. */
  tags: string;
  /** The payload as JSON text (skills have none). */
  payload: string;
}

export interface ProjectRecord {
  id: string | number;
  kind?: string;
  identifier?: string;
  name?: string;
  description?: string;
  icon?: string;
  category?: string;
  homepage?: string;
  latest_version?: string;
  version?: string;
  tags?: unknown;
  payload?: unknown;
  status?: number;
  revision?: number | string;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** The payload a new project of the kind starts from, as two-space JSON. */
export function startingPayload(kind: string, identifier: string): string {
  const payloads: Record<string, unknown> = {
    assistant: { systemRole: '你是…', model: '', openingMessage: '' },
    skill: {},
    mcp: { transport: 'http', url: EXAMPLE_MCP_URL, headers: '' },
    app: { runtime: 'node20', arch: 'any', entry: `/app/${identifier || '<identifier>'}/` },
  };
  return JSON.stringify(payloads[kind] ?? {}, null, 2);
}

function payloadText(value: unknown): string {
  if (typeof value === 'string') return value;
  return value && typeof value === 'object' ? JSON.stringify(value, null, 2) : '';
}

function tagText(value: unknown): string {
  let parsed = value;
  if (typeof value === 'string') {
    try {
      parsed = JSON.parse(value);
    } catch {
      return value;
    }
  }
  return Array.isArray(parsed) ? parsed.filter((tag) => typeof tag === 'string').join(', ') : '';
}

export function formOf(project: ProjectRecord): ProjectForm {
  const kind = text(project.kind);
  const identifier = text(project.identifier);
  return {
    kind,
    identifier,
    name: text(project.name),
    description: text(project.description),
    icon: text(project.icon),
    category: text(project.category),
    homepage: text(project.homepage),
    version: text(project.version) || text(project.latest_version),
    tags: tagText(project.tags),
    payload: kind === 'skill' ? '{}' : payloadText(project.payload) || startingPayload(kind, identifier),
  };
}

export const splitTags = (tags: string): string[] =>
  tags
    .split(/[,，]/)
    .map((tag) => tag.trim())
    .filter(Boolean);

/** Parses the payload text: an object, or null when it is not one. */
export function parsePayload(textValue: string): Record<string, unknown> | null {
  try {
    const parsed = JSON.parse(textValue || '{}');
    return parsed && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/**
 * The body of an editor save. The payload keeps every member the text holds (skills package,
 * versions, …); tags are the ones the form holds; `revision` is the freshest known.
 */
export function editorBody(form: ProjectForm, payload: Record<string, unknown>, revision: number | string | undefined): Record<string, unknown> {
  const body: Record<string, unknown> = {
    kind: form.kind,
    identifier: form.identifier,
    name: form.name.trim(),
    description: form.description.trim(),
    icon: form.icon,
    tags: splitTags(form.tags),
    payload: form.kind === 'skill' ? {} : payload,
  };
  if (form.kind === 'assistant' && isAssistantCategory(form.category)) body.category = form.category;
  if (form.kind === 'skill' || form.kind === 'mcp') body.homepage = form.homepage.trim();
  if (form.kind !== 'app') body.version = form.version.trim();
  if (revision !== undefined) body.revision = revision;
  return body;
}

/** Writes values into a payload text, keeping its other members. */
export function mergeIntoPayload(textValue: string, values: Record<string, unknown>): string {
  return JSON.stringify({ ...(parsePayload(textValue) ?? {}), ...values }, null, 2);
}

/** Whether the form differs from the snapshot taken at the last save. */
export const isDirty = (form: ProjectForm, snapshot: ProjectForm): boolean => JSON.stringify(form) !== JSON.stringify(snapshot);
