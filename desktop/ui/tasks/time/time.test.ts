import { describe, expect, it } from 'vitest';
import { formatBeijing } from '../../shared/time/beijing';
import { deviceTimeText, readDeviceInstant } from './deviceTime';
import { referenceTime, rewriteTimes } from './rewriteTimes';
import { scheduleDescription, scheduleWallTime } from './schedule';

const at = (iso: string) => Date.parse(iso);

describe('device time in Beijing time', () => {
  it('runs in another zone than Beijing', () => {
    expect(Intl.DateTimeFormat().resolvedOptions().timeZone).not.toBe('Asia/Shanghai');
  });

  it.each([
    ['2024-05-01T10:00:00Z', 480, '2024-05-01T10:00:00Z'],
    ['2024-05-01 10:00 UTC', 480, '2024-05-01T10:00:00Z'],
    ['2024-05-01 10:00gmt', 480, '2024-05-01T10:00:00Z'],
    ['2024-05-01 10:00 CST', 0, '2024-05-01T02:00:00Z'],
    ['2024-05-01T10:00:00+0530', 480, '2024-05-01T04:30:00Z'],
    ['2024-05-01T10:00:00-04:00', 480, '2024-05-01T14:00:00Z'],
    ['2024年5月1日 10:00Z', 480, '2024-05-01T10:00:00Z'],
    ['2024-05-01 10:00', 0, '2024-05-01T10:00:00Z'],
    ['2024/05/01T10:00:30.5', 480, '2024-05-01T02:00:30.500Z'],
    ['2024年5月1日 9:05', 480, '2024-05-01T01:05:00Z'],
    ['2024-05-01', 480, '2024-04-30T16:00:00Z'],
    ['2024-05-01 10:00', null, '2024-05-01T02:00:00Z'],
  ])('%s at offset %s', (text, offset, iso) => {
    expect(readDeviceInstant(text, offset)).toBe(at(iso));
  });

  it.each([
    ['2024-13-01 10:00'],
    ['2024-02-31 10:00'],
    ['2024-05-01 24:00'],
    ['2024-05-01 10:60'],
    ['2024-02-30T10:00:00Z'],
    ['0001-01-01T00:00:00Z'],
    [''],
    ['not a time'],
  ])('%j shows as —', (text) => {
    expect(deviceTimeText(text, 480)).toBe('—');
  });

  it('falls back to the general parser only for texts of no known shape', () => {
    expect(readDeviceInstant('Wed, 01 May 2024 10:00:00 GMT')).toBe(at('2024-05-01T10:00:00Z'));
  });

  it('writes month, day, hour and minute in Beijing time', () => {
    expect(deviceTimeText('2024-05-01T20:30:00Z')).toBe(formatBeijing(at('2024-05-01T20:30:00Z')));
    expect(deviceTimeText('2024-05-01T20:30:00Z')).toBe('5月2日 04:30');
  });
});

describe('result text rewriting', () => {
  it.each([
    ['2024-05-01 10:00 完成', 0, undefined, '2024-05-01 18:00 完成'],
    ['于2024-05-01 10:00:30Z发布', 480, undefined, '于2024-05-01 18:00:30发布'],
    ['05-01 10:00 开始', 0, '2024-05-01T12:00:00Z', '05/01 18:00 开始'],
    ['05-01 10:00 开始', 0, undefined, '05-01 10:00 开始'],
    ['12/31 20:00:05', 0, '2024-12-31T23:00:00Z', '01/01 04:00:05'],
    ['发布时间9:30，阅读', 0, '2024-05-01T12:00:00Z', '发布时间17:30，阅读'],
    ['发布时间9:30', 0, undefined, '发布时间9:30'],
    ['2024-05-0110:00', 0, undefined, '2024-05-0110:00'],
    ['2024-05-0110:00Z', 480, undefined, '2024-05-01'],
    ['2024-02-31 10:00', 0, undefined, '2024-02-31 10:00'],
    ['12024-05-01 10:00', 0, undefined, '12024-05-01 10:00'],
    ['2024年5月1日 10:00', 480, undefined, '2024-05-01 10:00'],
    ['见 2024/05/01T23:30 与 2024-05-02 01:00', 480, undefined, '见 2024-05-01 23:30 与 2024-05-02 01:00'],
  ])('%j offset %s reference %s', (text, offset, reference, expected) => {
    expect(rewriteTimes(text, offset, reference)).toBe(expected);
  });

  it('takes the finish, else start, else update time as reference', () => {
    expect(referenceTime({ finished_at: '0001-01-01T00:00:00Z', started_at: 's', updated_at: 'u' })).toBe('s');
    expect(referenceTime({ updated_at: 'u' })).toBe('u');
  });
});

describe('schedule descriptions', () => {
  it.each([
    [{ automation_mode: 'schedule_once', schedule_at: '2024-06-01T07:05' }, '计划于 2024-06-01 07:05（北京时间（Asia/Shanghai））自动执行'],
    [
      { automation_mode: 'schedule_once', schedule_at: '2024-06-01T00:00:00Z', schedule_tz: 'Europe/London' },
      '计划于 2024-06-01 01:00（Europe/London）自动执行',
    ],
    [{ automation_mode: 'schedule_once', schedule_at: '2024-06-01 07:05:33' }, '计划于 2024-06-01 07:05（北京时间（Asia/Shanghai））自动执行'],
    [{ automation_mode: 'schedule_once', schedule_at: '', schedule_cron: '0 9 * * *' }, '旧版单次规则：每天 09:00（北京时间（Asia/Shanghai）），未保存具体日期'],
    [{ automation_mode: 'schedule_once', schedule_cron: ' 0 9 * * 1 ' }, '旧版单次规则：cron 0 9 * * 1（北京时间（Asia/Shanghai）），未保存具体日期'],
    [{ automation_mode: 'schedule_once' }, '等待自动化触发'],
    [{ automation_mode: 'schedule', schedule_cron: '5 7 * * *', schedule_tz: 'Asia/Shanghai' }, '每天 07:05（北京时间（Asia/Shanghai））自动执行'],
    [{ automation_mode: 'schedule', schedule_cron: '0 24 * * *' }, '按 cron 0 24 * * *（北京时间（Asia/Shanghai））自动执行'],
    [{ automation_mode: 'schedule', schedule_cron: '' }, '等待自动化触发'],
    [{ automation_mode: 'heartbeat', heartbeat_interval_s: 7200 }, '每 2 小时 自动执行一次'],
    [{ automation_mode: 'heartbeat', heartbeat_interval_s: 120 }, '每 2 分钟 自动执行一次'],
    [{ automation_mode: 'heartbeat', heartbeat_interval_s: 90.7 }, '每 90 秒 自动执行一次'],
    [{ automation_mode: 'heartbeat', heartbeat_interval_s: 0 }, '等待自动化触发'],
    [{ automation_mode: 'other' }, '等待自动化触发'],
  ])('%j', (task, text) => expect(scheduleDescription(task)).toBe(text));

  it('reads an unreadable once time as none', () => {
    expect(scheduleWallTime('soon', 'Asia/Shanghai')).toBeUndefined();
    expect(scheduleWallTime('2024-06-01T00:00:00Z', 'No/Such_Zone')).toBeUndefined();
  });
});
