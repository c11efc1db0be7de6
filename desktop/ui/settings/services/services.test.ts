import { describe, expect, it } from 'vitest';
import { quotaText } from '../account/quota';
import { acceptedVersion, serviceVersions, stateLabel } from './serviceLabels';

describe('service state labels', () => {
  it.each([
    [{ name: 'ffmpeg', active: 'active' }, '可用', 'green'],
    [{ name: 'ffmpeg', active: 'inactive' }, '未安装', 'amber'],
    [{ name: 'a', active: 'active', sub: 'running' }, '运行中', 'green'],
    [{ name: 'a', active: 'active', sub: 'exited' }, '已就绪', 'green'],
    [{ name: 'a', active: 'active', sub: 'waiting' }, '活动', 'green'],
    [{ name: 'a', active: 'activating' }, '启动中', 'amber'],
    [{ name: 'a', active: 'failed' }, '失败', 'red'],
    [{ name: 'a', active: 'inactive' }, '已停止', 'grey'],
    [{ name: 'a', active: 'reloading' }, 'reloading', 'grey'],
    [{ name: 'a' }, '未知', 'grey'],
  ])('%j → %s', (service, text, tone) => {
    expect(stateLabel(service)).toEqual({ text, tone });
  });
});

describe('version texts', () => {
  it.each([
    ['dev', 'dev'],
    ['1.2', '1.2'],
    ['v1.2.3', 'v1.2.3'],
    ['2:1.2.3.4', '2:1.2.3.4'],
    ['1.2.3-rc1', '1.2.3-rc1'],
    ['1.2.3+git.abc~deb12', '1.2.3+git.abc~deb12'],
    ['1', ''],
    ['1.2.3.4.5', '1.2.3.4.5'],
    ['v', ''],
    ['latest', ''],
    ['1.2.3 <b>', ''],
    [42, ''],
  ])('%s → %s', (text, expected) => {
    expect(acceptedVersion(text)).toBe(expected);
  });

  it.each([
    [{ name: 'rt', current_version: 'v1.2.3', latest_version: '1.2.3' }, [], { current: 'v1.2.3', latest: '' }],
    [{ name: 'rt', current_version: '1.0', latest_version: '1.1' }, [], { current: '1.0', latest: '1.1' }],
    [{ name: 'rt', current_version: '1.0' }, [{ service: 'rt', current: '2.0', available: '2.1' }], { current: '2.0', latest: '2.1' }],
    [{ name: 'rt', current_version: 'junk', latest_version: 'x' }, [], { current: '', latest: '' }],
  ])('%j with %j → %j', (service, components, expected) => {
    expect(serviceVersions(service, components)).toEqual(expected);
  });
});

describe('quota', () => {
  it.each([
    [0.5, (250000).toLocaleString()],
    [1, (500000).toLocaleString()],
    [0.0000011, '1'],
    ['0.5', '—'],
    [null, '—'],
  ])('%s → %s', (value, expected) => {
    expect(quotaText(value)).toBe(expected);
  });
});
