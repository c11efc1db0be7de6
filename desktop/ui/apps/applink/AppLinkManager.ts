import { AppLinkError, NOT_PARTICIPANT, invalidRequest } from './AppLinkError';
import { linkFingerprint } from './fingerprint';
import type { LinkOperations, LinkRecord, LinkRequest } from './linkTypes';
import { validateLinkRequest } from './validation';

const LINK_STATUSES = ['active', 'paused'];

const asLinks = (value: unknown): LinkRecord[] =>
  Array.isArray(value) ? value.filter((link): link is LinkRecord => typeof link === 'object' && link !== null) : [];

const hasParticipant = (link: LinkRecord, appId: string) =>
  Array.isArray(link.participants) && link.participants.includes(appId);

function isConflict(error: unknown): boolean {
  const fields = error as { status?: unknown; code?: unknown } | null;
  return fields?.status === 409 || fields?.code === 'conflict';
}

// In-flight ensures are shared per device client, so two frames asking for the same link at once
// make a single device call.
const ensureTables = new WeakMap<LinkOperations, Map<string, Promise<LinkRecord>>>();

function ensureTable(ops: LinkOperations): Map<string, Promise<LinkRecord>> {
  let table = ensureTables.get(ops);
  if (!table) ensureTables.set(ops, (table = new Map()));
  return table;
}

/** The rules of app message links: validation, idempotent ensure and participation checks. */
export class AppLinkManager {
  constructor(private readonly ops: LinkOperations) {}

  async list(appId: string): Promise<LinkRecord[]> {
    return asLinks(await this.ops.listAppLinks()).filter((link) => hasParticipant(link, appId));
  }

  async create(appId: string, request: unknown): Promise<unknown> {
    const valid = validateLinkRequest(appId, request);
    return this.ops.createAppLink(valid);
  }

  ensure(appId: string, request: unknown): Promise<LinkRecord> {
    const valid = validateLinkRequest(appId, request);
    const fingerprint = linkFingerprint(valid);
    const table = ensureTable(this.ops);
    const key = `${appId}\0${fingerprint}`;
    const running = table.get(key);
    if (running) return running;
    const started = this.findOrCreate(appId, valid, fingerprint).finally(() => table.delete(key));
    table.set(key, started);
    return started;
  }

  async update(appId: string, linkId: string, status: unknown): Promise<unknown> {
    if (typeof status !== 'string' || !LINK_STATUSES.includes(status)) {
      throw invalidRequest('链路状态必须为 active 或 paused');
    }
    await this.requireParticipant(appId, linkId);
    return this.ops.updateAppLink(linkId, { status });
  }

  async revoke(appId: string, linkId: string): Promise<unknown> {
    await this.requireParticipant(appId, linkId);
    return this.ops.revokeAppLink(linkId);
  }

  private async requireParticipant(appId: string, linkId: string): Promise<void> {
    if (!linkId.trim()) throw invalidRequest('链路 ID 不能为空');
    const link = asLinks(await this.ops.listAppLinks()).find((candidate) => candidate.link_id === linkId);
    if (!link || !hasParticipant(link, appId)) {
      throw new AppLinkError(NOT_PARTICIPANT, '当前应用不是目标链路参与方', { status: 403 });
    }
  }

  private async findEqual(appId: string, fingerprint: string): Promise<LinkRecord | null> {
    const equal = (await this.list(appId)).filter(
      (link) => link.status !== 'revoked' && linkFingerprint(link) === fingerprint,
    );
    const active = equal.find((link) => link.status === 'active');
    if (active) return active;
    const paused = equal.find((link) => link.status === 'paused');
    if (!paused) return null;
    return (await this.ops.updateAppLink(paused.link_id, { status: 'active' })) as LinkRecord;
  }

  private async findOrCreate(appId: string, request: LinkRequest, fingerprint: string): Promise<LinkRecord> {
    const found = await this.findEqual(appId, fingerprint);
    if (found) return found;
    try {
      return (await this.ops.createAppLink(request)) as LinkRecord;
    } catch (error) {
      if (!isConflict(error)) throw error;
      const raced = await this.findEqual(appId, fingerprint);
      if (raced) return raced;
      throw error;
    }
  }
}

