import { describe, expect, it } from 'vitest';
import type { TaskRecord } from '../../model/record';
import { automationBody, initialValues, needsExecutor, type AutomationValues } from './automationForm';

const task = (fields: Partial<TaskRecord> = {}): TaskRecord => ({ id: 't', agent_id: 'a1', ...fields });
const values = (fields: Partial<AutomationValues>): AutomationValues => ({
  mode: '',
  onceAt: '',
  hour: '09',
  minute: '00',
  intervalSeconds: '600',
  ...fields,
});
const cleared = { schedule_cron: '', schedule_at: '', schedule_tz: '', heartbeat_interval_s: 0, heartbeat_timeout_s: 0 };

describe('automation form', () => {
  it.each([
    [task(), values({})],
    [task({ automation_mode: 'schedule_once', schedule_at: '2024-06-01T07:05:00' }), values({ mode: 'schedule_once', onceAt: '2024-06-01T07:05' })],
    [task({ automation_mode: 'schedule', schedule_cron: '5 7 * * *' }), values({ mode: 'schedule', hour: '07', minute: '05' })],
    [task({ automation_mode: 'schedule', schedule_cron: '*/5 * * * *' }), values({ mode: 'schedule' })],
    [task({ automation_mode: 'heartbeat', heartbeat_interval_s: 90 }), values({ mode: 'heartbeat', intervalSeconds: '90' })],
    [task({ automation_mode: 'cron' }), values({})],
  ])('initial values %#', (record, expected) => expect(initialValues(record)).toEqual(expected));

  it.each([
    [task(), values({ mode: 'schedule', hour: '7', minute: '05' }), { automation_mode: 'schedule', ...cleared, schedule_cron: '5 7 * * *', schedule_tz: 'Asia/Shanghai' }],
    [task({ schedule_tz: 'Europe/Paris' }), values({ mode: 'schedule_once', onceAt: '2024-06-01T07:05' }), { automation_mode: 'schedule_once', ...cleared, schedule_at: '2024-06-01T07:05', schedule_tz: 'Europe/Paris' }],
    [task({ heartbeat_timeout_s: 30 }), values({ mode: 'heartbeat', intervalSeconds: '90.9' }), { automation_mode: 'heartbeat', ...cleared, heartbeat_interval_s: 90, heartbeat_timeout_s: 30 }],
    [task({ schedule_cron: '5 7 * * *' }), values({ mode: '' }), { automation_mode: '', ...cleared }],
  ])('body %#', (record, input, body) => expect(automationBody(record, input)).toEqual({ body }));

  it.each([
    [task(), values({ mode: 'schedule_once' }), '请选择单次执行时间。'],
    [task(), values({ mode: 'schedule', hour: '24' }), '请输入有效的小时和分钟。'],
    [task(), values({ mode: 'schedule', minute: '60' }), '请输入有效的小时和分钟。'],
    [task(), values({ mode: 'schedule', hour: '7.5' }), '请输入有效的小时和分钟。'],
    [task(), values({ mode: 'heartbeat', intervalSeconds: '0' }), '请输入大于 0 的周期秒数。'],
    [task(), values({ mode: 'heartbeat', intervalSeconds: '' }), '请输入大于 0 的周期秒数。'],
    [task(), values({ mode: 'heartbeat', intervalSeconds: '0.5' }), '请输入大于 0 的周期秒数。'],
    [task({ agent_id: ' ' }), values({ mode: 'heartbeat' }), '请先指派执行者，再设置自动化。'],
  ])('error %#', (record, input, error) => expect(automationBody(record, input)).toEqual({ error }));

  it('plans and notes need no executor', () => {
    expect(needsExecutor(task({ agent_id: '', kind: 'plan' }), 'schedule')).toBe(false);
    expect(needsExecutor(task({ agent_id: '' }), '')).toBe(false);
    expect(needsExecutor(task({ agent_id: '' }), 'schedule')).toBe(true);
  });
});
