// Asking for the credentials an MCP item declares, one prompt each, before anything reaches the device.
import { recordOf, text } from './items';

export interface CredentialDeclaration {
  key: string;
  name: string;
  required: boolean;
  password: boolean;
}

export interface CredentialPrompt {
  title: string;
  message: string;
  placeholder: string;
}

/** Declarations with a key; `required` defaults to true. */
export function credentialDeclarations(payload: Record<string, unknown>): CredentialDeclaration[] {
  const list = Array.isArray(payload.credDeclarations) ? payload.credDeclarations : [];
  return list
    .map(recordOf)
    .filter((entry) => text(entry.key).trim() !== '')
    .map((entry) => {
      const key = text(entry.key).trim();
      return { key, name: text(entry.name).trim() || key, required: entry.required !== false, password: entry.type === 'password' };
    });
}

export function credentialPrompt(declaration: CredentialDeclaration): CredentialPrompt {
  const { name } = declaration;
  return {
    title: `填写凭证 · ${name}`,
    message: declaration.required ? `「${name}」为必填凭证，仅保存在本地设备。` : `「${name}」可选，可留空跳过。`,
    placeholder: declaration.password ? '••••••' : `请输入 ${name}`,
  };
}

export type CredentialOutcome =
  | { kind: 'ok'; credential?: string }
  | { kind: 'cancelled' }
  | { kind: 'missing'; title: string; message: string };

/**
 * Asks each declaration in turn. Cancelling a required one stops; cancelling an optional one skips it;
 * an empty required answer stops with its text. The answers travel only as the returned JSON text.
 */
export async function askCredentials(
  declarations: readonly CredentialDeclaration[],
  ask: (prompt: CredentialPrompt) => Promise<string | null>,
): Promise<CredentialOutcome> {
  const answers: Record<string, string> = {};
  for (const declaration of declarations) {
    const answer = await ask(credentialPrompt(declaration));
    if (answer === null) {
      if (declaration.required) return { kind: 'cancelled' };
      continue;
    }
    const value = answer.trim();
    if (!value) {
      if (declaration.required) return { kind: 'missing', title: '缺少凭证', message: `「${declaration.name}」为必填项，请重新安装并填写。` };
      continue;
    }
    answers[declaration.key] = value;
  }
  return Object.keys(answers).length > 0 ? { kind: 'ok', credential: JSON.stringify(answers) } : { kind: 'ok' };
}

/** The record `addMCPServer` takes for a market item. */
export function marketMcpRecord(
  item: { identifier: string; name?: string; icon?: string; latest_version?: string },
  payload: Record<string, unknown>,
  credential: string | undefined,
): Record<string, unknown> {
  const record: Record<string, unknown> = {
    name: item.name || item.identifier,
    url: text(payload.url),
    icon: item.icon ?? '',
    identifier: item.identifier,
    transport: text(payload.transport) || 'http',
    headers: payload.headers ?? {},
    version: item.latest_version ?? '',
  };
  if (credential) record.credential = credential;
  return record;
}

export const isStdio = (payload: Record<string, unknown>): boolean => payload.transport === 'stdio';
