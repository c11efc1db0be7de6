// What the project detail derives from a project: its versions, architectures and the revision to send.
import { parsePayload } from './projectBody';

export interface VersionRow {
  version: string;
  arch: string;
  size: number;
  sha256: string;
  latest: boolean;
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

export function versionRows(payload: unknown, latest: string | undefined): VersionRow[] {
  const record = typeof payload === 'string' ? parsePayload(payload) : (payload as Record<string, unknown> | null);
  const list = Array.isArray(record?.versions) ? (record.versions as Record<string, unknown>[]) : [];
  return list.map((entry) => ({
    version: text(entry.version),
    arch: text(entry.arch) || 'any',
    size: Number(entry.size) || 0,
    sha256: text(entry.sha256),
    latest: !!latest && entry.version === latest,
  }));
}

export const architectureCount = (rows: readonly VersionRow[]): number => new Set(rows.map((row) => row.arch)).size;

export const sizeInMb = (bytes: number): string => `${(bytes / 1024 / 1024).toFixed(1)} MB`;

export const shortHash = (sha256: string): string => (sha256 ? `${sha256.slice(0, 8)}…` : '—');

/** The revision a change sends: the members reply's when it has one, else the project's. */
export const freshRevision = (membersRevision: unknown, projectRevision: number | string | undefined): number | string | undefined =>
  typeof membersRevision === 'number' || typeof membersRevision === 'string' ? membersRevision : projectRevision;

export const REVIEW_LABELS: Record<string, string> = { submit: '提交审核', approve: '审核通过', reject: '审核驳回', offline: '已下架' };

export const ROLE_LABELS: Record<string, string> = { owner: '负责人', maintainer: '维护者', observer: '观察者' };

export const ROLES_TABLE: readonly { role: string; description: string; may: string[]; mayNot: string[] }[] = [
  { role: '负责人', description: '管理成员、项目状态、收益和扣费编号', may: ['编辑项目', '管理版本', '提交审核', '成员管理', '下架与删除', '收益与扣费'], mayNot: [] },
  {
    role: '维护者',
    description: '可编辑项目、管理版本并提交审核',
    may: ['编辑项目', '管理版本', '提交审核', '查看成员与动态'],
    mayNot: ['下架与删除', '成员管理', '收益与扣费'],
  },
  {
    role: '观察者',
    description: '可查看项目、版本和协作动态',
    may: ['查看项目', '查看成员', '查看版本与审核记录', '查看协作动态'],
    mayNot: ['编辑项目', '管理版本', '提交审核', '下架与删除', '成员管理', '收益与扣费'],
  },
];
