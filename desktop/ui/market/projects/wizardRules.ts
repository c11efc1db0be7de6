// The new-project wizard's form, its checks and the body it creates.
import { isAssistantCategory } from '../community/installed';
import { startCommand, type Runtime } from '../publishing/appManifest';
import { headersError, identifierError, mcpUrlError, nameError, repositoryError } from './validation';

export type ProjectKind = 'assistant' | 'skill' | 'mcp' | 'app';

export const KIND_CARDS: readonly { kind: ProjectKind; label: string; subtitle: string }[] = [
  { kind: 'assistant', label: '助理', subtitle: 'AI 对话助理·systemRole+模型' },
  { kind: 'skill', label: 'Skill', subtitle: 'Git开源仓库·SKILL.md' },
  { kind: 'mcp', label: 'MCP', subtitle: '模型上下文协议·transport配置' },
  { kind: 'app', label: '应用', subtitle: '独立进程程序·Go/Node/Python' },
];

export interface CredentialField {
  key: string;
  label: string;
  type: 'text' | 'password' | 'number';
}

export interface WizardForm {
  kind: ProjectKind;
  identifier: string;
  name: string;
  description: string;
  icon: string;
  category: string;
  repository: string;
  version: string;
  systemRole: string;
  model: string;
  openingMessage: string;
  transport: 'http' | 'sse' | 'websocket' | 'stdio';
  url: string;
  headers: string;
  credentials: CredentialField[];
  runtime: Runtime;
  appVersion: string;
  run: string;
  portEnv: string;
  entry: string;
}

export const emptyWizard = (kind: ProjectKind): WizardForm => ({
  kind,
  identifier: '',
  name: '',
  description: '',
  icon: '',
  category: '',
  repository: '',
  version: '',
  systemRole: '',
  model: '',
  openingMessage: '',
  transport: 'http',
  url: '',
  headers: '',
  credentials: [],
  runtime: 'node20',
  appVersion: '0.1.0',
  run: startCommand('node20'),
  portEnv: 'PORT',
  entry: '',
});

export const defaultEntry = (identifier: string): string => `/app/${identifier || '<identifier>'}/`;

/** The first failing check as an alert title and text, or null. */
export function wizardProblem(form: WizardForm, takenIdentifiers: readonly string[], takenNames: readonly string[]): [string, string] | null {
  const identifier = identifierError(form.identifier, takenIdentifiers);
  if (identifier) return ['identifier 无效', identifier];
  const name = nameError(form.name, takenNames);
  if (name) return ['名称无效', name];
  if (form.kind === 'assistant' && !isAssistantCategory(form.category)) return ['请选择分类', '创建助理时必须选择一个分类。'];
  if (form.kind === 'skill' || form.kind === 'mcp') {
    const repository = repositoryError(form.repository, form.kind === 'skill');
    if (repository) return ['Git 仓库地址无效', repository];
  }
  if (form.kind === 'mcp') {
    const url = mcpUrlError(form.url);
    if (url) return ['服务端 URL 无效', url];
    const headers = headersError(form.headers);
    if (headers) return ['Headers 格式错误', headers];
  }
  return null;
}

function payloadOf(form: WizardForm): Record<string, unknown> {
  if (form.kind === 'assistant') return { systemRole: form.systemRole, model: form.model.trim(), openingMessage: form.openingMessage };
  if (form.kind === 'skill') return {};
  if (form.kind === 'mcp')
    return {
      transport: form.transport,
      url: form.url.trim(),
      headers: form.headers.trim(),
      credDeclarations: form.credentials.filter((field) => field.key.trim()).map((field) => ({ ...field, key: field.key.trim(), required: true })),
    };
  return { runtime: form.runtime, arch: 'any', entry: form.entry.trim() || defaultEntry(form.identifier) };
}

/**
 * The body that creates (or, with a revision, updates) the project. An uploaded skills package stays
 * in the payload of later saves.
 */
export function wizardBody(form: WizardForm, revision?: number | string, skillsPackage?: Record<string, unknown> | null): Record<string, unknown> {
  const body: Record<string, unknown> = {
    kind: form.kind,
    identifier: form.identifier,
    name: form.name.trim(),
    description: form.description.trim(),
    icon: form.icon,
    tags: [],
    payload: { ...payloadOf(form), ...(form.kind === 'assistant' && skillsPackage ? { skills_package: skillsPackage } : {}) },
  };
  if (form.kind === 'assistant') body.category = form.category;
  if (form.kind === 'skill' || form.kind === 'mcp') body.homepage = form.repository.trim();
  if (form.kind === 'assistant') body.version = form.version.trim() || '0.1.0';
  else if (form.kind !== 'app') body.version = form.version.trim();
  if (revision !== undefined) body.revision = revision;
  return body;
}

export const wizardSteps = (kind: ProjectKind): string[] => ['选择类型', '填写信息', ...(kind === 'app' ? ['上传包'] : []), '提交审核'];
