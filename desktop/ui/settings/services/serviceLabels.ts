// A service row's state label and the versions it shows.
import type { UpdateComponent } from '../about/updateModel';

export interface ServiceRecord {
  name: string;
  label?: string;
  active?: string;
  sub?: string;
  restartable?: boolean;
  current_version?: string;
  latest_version?: string;
}

export type StateTone = 'green' | 'amber' | 'red' | 'grey';

export const MAIN_SERVICE = 'quillmar';

export function stateLabel({ name, active, sub }: ServiceRecord): { text: string; tone: StateTone } {
  if (name === 'ffmpeg') return active === 'active' ? { text: '可用', tone: 'green' } : { text: '未安装', tone: 'amber' };
  if (active === 'active') {
    if (sub === 'running') return { text: '运行中', tone: 'green' };
    if (sub === 'exited') return { text: '已就绪', tone: 'green' };
    return { text: '活动', tone: 'green' };
  }
  if (active === 'activating') return { text: '启动中', tone: 'amber' };
  if (active === 'failed') return { text: '失败', tone: 'red' };
  if (active === 'inactive') return { text: '已停止', tone: 'grey' };
  return { text: active || '未知', tone: 'grey' };
}

const VERSION = /^(?:v|\d+:)?\d+(?:\.\d+){1,3}(?:[+~.-][A-Za-z0-9]+)*$/;

/** A version text the page shows; anything else is ignored. */
export function acceptedVersion(text: unknown): string {
  if (typeof text !== 'string') return '';
  const trimmed = text.trim();
  return trimmed === 'dev' || VERSION.test(trimmed) ? trimmed : '';
}

const bare = (version: string) => version.replace(/^v/, '');

/** Current and latest versions of a service; latest is empty when it equals current. */
export function serviceVersions(service: ServiceRecord, components: readonly UpdateComponent[]) {
  const component = components.find((c) => c.service === service.name);
  const current = acceptedVersion(component?.current ?? service.current_version);
  const latest = acceptedVersion(component?.available ?? service.latest_version);
  return { current, latest: latest && bare(latest) === bare(current) ? '' : latest };
}
