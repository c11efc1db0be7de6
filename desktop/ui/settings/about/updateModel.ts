// What the panel derives from a device update check.
import { deviceHasUpdate } from '../../shell/state/userBadge';

export interface UpdateComponent {
  id?: string;
  name?: string;
  service?: string;
  type?: string;
  current?: string;
  available?: string;
  has_update?: boolean;
  blocked_reason?: string;
  impact?: string;
}

export interface UpdateCheck {
  configured?: boolean;
  message?: string;
  error?: string;
  has_update?: boolean;
  components?: UpdateComponent[];
  app_manager?: { installed?: boolean; ota_capable?: boolean; blocked_reason?: string };
  ota_schema?: number;
}

export type AppManagerState = 'unknown' | 'missing' | 'bootstrap' | 'blocked' | 'updatable' | 'ready';

export const APP_MANAGER_BUNDLE = 'app-manager-bundle';

export function componentsOf(check: UpdateCheck | null | undefined): UpdateComponent[] {
  return Array.isArray(check?.components) ? check.components : [];
}

/** The device reports an update: the user menu and this panel share one rule. */
export { deviceHasUpdate };

export function appManagerState(check: UpdateCheck): AppManagerState {
  const manager = check.app_manager;
  if (!manager) return 'unknown';
  if (manager.installed === false) return 'missing';
  if ((check.ota_schema ?? 1) < 2) return 'bootstrap';
  if (manager.ota_capable === false) return 'blocked';
  if (componentsOf(check).some((c) => c.id === APP_MANAGER_BUNDLE && c.has_update)) return 'updatable';
  return 'ready';
}

/** Names (else ids) of the components that report an update. */
export function namesWithUpdate(check: UpdateCheck | null | undefined): string[] {
  return componentsOf(check)
    .filter((c) => c.has_update)
    .map((c) => c.name || c.id || '')
    .filter(Boolean);
}

export function deviceSummary(check: UpdateCheck): string {
  const names = namesWithUpdate(check);
  const impacts = [
    ...new Set(
      componentsOf(check)
        .filter((c) => c.has_update)
        .map((c) => c.impact?.trim() ?? '')
        .filter(Boolean),
    ),
  ];
  const impactText = impacts.length ? `${impacts.join('；')}。` : '更新期间连接可能短暂中断。';
  return `发现设备端更新：${names.length ? names.join('、') : '服务组件'}。${impactText}`;
}

/** The notices a check shows under the status line, in order. */
export function checkNotices(check: UpdateCheck): { text: string; tone: 'info' | 'error' | 'warn' }[] {
  const notices: { text: string; tone: 'info' | 'error' | 'warn' }[] = [];
  if (check.configured === false) notices.push({ text: `设备未配置更新源（MANIFEST_URL）。${check.message ?? ''}`, tone: 'info' });
  if (check.error) notices.push({ text: check.error, tone: 'error' });
  const state = appManagerState(check);
  if (state === 'missing') notices.push({ text: 'DadIdiridu：需要先安装应用运行环境，当前不能通过 OTA 首次安装。', tone: 'warn' });
  if (state === 'bootstrap') notices.push({ text: 'DadIdiridu：需要先升级 OTA 基础组件，确认设备支持 OTA schema 2 后才能升级。', tone: 'warn' });
  if (state === 'blocked') {
    const reason = check.app_manager?.blocked_reason;
    notices.push({ text: reason ? `DadIdiridu：${reason}` : 'DadIdiridu OTA 前置检查未通过，请检查设备服务日志。', tone: 'warn' });
  }
  return notices;
}

export function componentServiceText(c: UpdateComponent): string {
  return c.service || (c.type === 'bundle' ? '原子 bundle' : '—');
}

export function componentStateText(c: UpdateComponent): { text: string; tone: 'warn' | 'update' | 'ok' } {
  if (c.blocked_reason) return { text: c.blocked_reason, tone: 'warn' };
  return c.has_update ? { text: '有更新', tone: 'update' } : { text: '已最新', tone: 'ok' };
}

export interface Offer {
  device: boolean;
  client: string | null;
  deviceCheck: UpdateCheck | null;
}

export function confirmMessage({ device, client, deviceCheck }: Offer): string {
  const list = [device && '服务端', client !== null && `客户端 ${client}`].filter(Boolean).join('、');
  const plan = device && client !== null ? '将先更新服务端、再更新客户端' : device ? '将更新服务端' : '将更新客户端';
  const summary = device && deviceCheck ? deviceSummary(deviceCheck) : '';
  return `发现可用更新:${list}。${plan}。${summary}客户端更新完成后会自动重启 App。确认更新？`;
}

export type DeviceOutcome =
  | { kind: 'result'; result: 'succeeded' | 'failed' | 'rolled_back' | 'rollback_failed'; message?: string }
  | { kind: 'indeterminate'; reason: 'result-missing' | 'operation-mismatch' | 'timeout'; message?: string };

/**
 * The text after the device step. `remaining` is the names still reporting an update after the
 * re-check, or null when the re-check failed.
 */
export function finalDeviceText(outcome: DeviceOutcome, remaining: string[] | null): string {
  const still = remaining?.length ? `但 ${remaining.join('、')} 仍显示有新版本，若再次更新后仍是这样，请联系运维。` : '';
  if (outcome.kind === 'result') {
    switch (outcome.result) {
      case 'succeeded':
        return still ? `设备端更新已完成，${still}` : '设备端更新已完成。';
      case 'rolled_back':
        return '设备端升级失败，但已恢复上一版本。';
      case 'rollback_failed':
        return '设备端升级和自动恢复均失败，请停止操作并联系运维人员。';
      case 'failed':
        return '设备端更新失败。';
    }
  }
  if (outcome.reason === 'timeout') return '等待设备端更新超时，更新可能仍在进行，请稍后点击「检查更新」查看结果。';
  if (still) return `设备端更新已结束，${still}`;
  if (remaining) return '设备端更新已结束，所有组件均为最新版本。';
  return '设备端更新已结束，但暂时无法确认结果，请稍后点击「检查更新」。';
}

export const clientInstallText = (afterDevice: boolean) =>
  `${afterDevice ? '服务端已处理，' : ''}正在下载并安装客户端更新，完成后自动重启，请勿关闭…`;

export function clientResultText(reply: { ok: boolean; updated?: unknown; error?: string }): string | null {
  if (!reply.ok) return `客户端更新失败：${reply.error || '未知错误'}`;
  return reply.updated === false ? '客户端已是最新版本。' : null;
}
