// Rules of the developer centre: application and payout checks, project permissions, times.

export interface DevProject {
  id: string | number;
  kind?: string;
  identifier?: string;
  name?: string;
  icon?: string;
  status?: number;
  reason?: string;
  latest_version?: string;
  install_count?: number;
  updated_time?: number;
  revision?: number | string;
  my_role?: string;
  member_count?: number;
  permissions?: Partial<Record<Permission, boolean>> | null;
}

export type Permission =
  | 'can_edit'
  | 'can_manage_versions'
  | 'can_submit_review'
  | 'can_offline'
  | 'can_delete'
  | 'can_manage_members'
  | 'can_manage_billing';

export const hasCollaboration = (project: DevProject): boolean =>
  project.my_role !== undefined || project.member_count !== undefined || project.permissions !== undefined;

export function can(project: DevProject, permission: Permission): boolean {
  const granted = project.permissions?.[permission];
  if (typeof granted === 'boolean') return granted;
  return hasCollaboration(project) ? project.my_role === 'owner' : true;
}

/** "收益与提现" shows when no project is shared, or one of them grants billing. */
export const showsEarnings = (projects: readonly DevProject[]): boolean =>
  !projects.some(hasCollaboration) || projects.some((project) => can(project, 'can_manage_billing'));

export const STATUS_LABELS: Record<number, string> = { 0: '草稿', 1: '审核中', 2: '已发布', 3: '已驳回', 4: '已下架' };

/** An app is submittable only once a package version is registered. */
export const hasAppPackage = (project: DevProject): boolean => !!project.latest_version && project.latest_version !== '0.0.0';

export const canSubmitFromList = (project: DevProject): boolean =>
  (project.status === 0 || project.status === 3) && can(project, 'can_submit_review') && (project.kind !== 'app' || hasAppPackage(project));

export const collaboratorCount = (project: DevProject): number => Math.max(0, (project.member_count ?? 0) - 1);

export const rejectionText = (project: DevProject): string => (project.reason?.trim() ? `已驳回：${project.reason.trim()}` : '已驳回（未提供原因）');

/** "刚刚", minutes, hours, days, then 30-day months, rounded down. */
export function relativeTime(seconds: number, nowMs: number): string {
  const elapsed = Math.max(0, Math.floor(nowMs / 1000 - seconds));
  if (elapsed < 60) return '刚刚';
  if (elapsed < 3600) return `${Math.floor(elapsed / 60)} 分钟前`;
  if (elapsed < 86400) return `${Math.floor(elapsed / 3600)} 小时前`;
  if (elapsed < 30 * 86400) return `${Math.floor(elapsed / 86400)} 天前`;
  return `${Math.floor(elapsed / (30 * 86400))} 个月前`;
}

export interface Application {
  namespace: string;
  display_name: string;
  bio: string;
}

export type ApplicationErrors = Partial<Record<keyof Application, string>>;

export function applicationErrors(form: Application): ApplicationErrors {
  const errors: ApplicationErrors = {};
  const namespace = form.namespace.trim();
  if (!namespace) errors.namespace = '请填写命名空间';
  else if (!/^[A-Za-z]+$/.test(namespace)) errors.namespace = '命名空间只能填写英文字母';
  else if (namespace.length > 64) errors.namespace = '命名空间不能超过 64 个字符';
  const name = form.display_name.trim();
  if (!name) errors.display_name = '请填写显示名';
  else if (Array.from(name).length > 64) errors.display_name = '显示名不能超过 64 个字符';
  if (Array.from(form.bio.trim()).length > 500) errors.bio = '简介不能超过 500 个字符';
  return errors;
}

/** The amount to pay out, or the refusal text when it is not a positive number up to the balance. */
export function payoutAmount(text: string, balance: number): { amount: number } | { error: string } {
  const amount = Number(text.trim());
  if (!text.trim() || !Number.isFinite(amount) || amount <= 0 || amount > balance) return { error: `请输入 1 ~ ${balance} 之间的额度。` };
  return { amount };
}

export const payoutStatus = (status: unknown): string => (status === 1 ? '已完成' : status === 2 ? '失败' : '申请中');

export const NOTICE_ACTIONS: Record<string, string> = { approve: '审核通过', reject: '审核驳回', offline: '已下架' };
