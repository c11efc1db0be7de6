import { describe, expect, it } from 'vitest';
import { runOneClickUpdate, type UpdatePorts } from './oneClickUpdate';
import { RESTARTING_LINE, waitForDeviceUpdate, type UpdateStatus } from './statusWait';
import {
  appManagerState,
  clientResultText,
  confirmMessage,
  deviceHasUpdate,
  deviceSummary,
  finalDeviceText,
  type DeviceOutcome,
  type UpdateCheck,
} from './updateModel';

const comp = (id: string, has_update: boolean, extra = {}) => ({ id, name: id.toUpperCase(), has_update, ...extra });

describe('update derivations', () => {
  it.each([
    [{ has_update: true }, true],
    [{ has_update: true, components: [] }, true],
    [{ has_update: true, components: [comp('a', false)] }, false],
    [{ has_update: true, components: [comp('a', false), comp('b', true)] }, true],
    [{ has_update: false, components: [comp('b', true)] }, false],
    [null, false],
  ])('device has update: %j → %s', (check, expected) => {
    expect(deviceHasUpdate(check as UpdateCheck | null)).toBe(expected);
  });

  it.each([
    [{}, 'unknown'],
    [{ app_manager: { installed: false }, ota_schema: 2 }, 'missing'],
    [{ app_manager: { installed: true } }, 'bootstrap'],
    [{ app_manager: { installed: true }, ota_schema: 1 }, 'bootstrap'],
    [{ app_manager: { installed: true, ota_capable: false }, ota_schema: 2 }, 'blocked'],
    [{ app_manager: { installed: true }, ota_schema: 2, components: [comp('app-manager-bundle', true)] }, 'updatable'],
    [{ app_manager: { installed: true }, ota_schema: 3, components: [comp('app-manager-bundle', false)] }, 'ready'],
  ])('app manager state of %j is %s', (check, expected) => {
    expect(appManagerState(check as UpdateCheck)).toBe(expected);
  });

  it.each([
    [{ has_update: true }, '发现设备端更新：服务组件。更新期间连接可能短暂中断。'],
    [
      { components: [comp('a', true, { impact: '重启 A' }), comp('b', true, { impact: '重启 A' }), { id: 'c', has_update: true, impact: ' ' }, comp('d', false, { impact: 'x' })] },
      '发现设备端更新：A、B、c。重启 A。',
    ],
    [{ components: [comp('a', true, { impact: '一' }), comp('b', true, { impact: '二' })] }, '发现设备端更新：A、B。一；二。'],
  ])('summary of %j', (check, expected) => {
    expect(deviceSummary(check as UpdateCheck)).toBe(expected);
  });

  it.each([
    [{ device: true, client: '2.0.0', deviceCheck: { has_update: true } }, '发现可用更新:服务端、客户端 2.0.0。将先更新服务端、再更新客户端。发现设备端更新：服务组件。更新期间连接可能短暂中断。客户端更新完成后会自动重启 App。确认更新？'],
    [{ device: true, client: null, deviceCheck: { has_update: true } }, '发现可用更新:服务端。将更新服务端。发现设备端更新：服务组件。更新期间连接可能短暂中断。客户端更新完成后会自动重启 App。确认更新？'],
    [{ device: false, client: '2.0.0', deviceCheck: null }, '发现可用更新:客户端 2.0.0。将更新客户端。客户端更新完成后会自动重启 App。确认更新？'],
  ])('confirm message %#', (offer, expected) => {
    expect(confirmMessage(offer)).toBe(expected);
  });

  const result = (r: 'succeeded' | 'failed' | 'rolled_back' | 'rollback_failed'): DeviceOutcome => ({ kind: 'result', result: r });
  const unsure = (reason: 'result-missing' | 'operation-mismatch' | 'timeout'): DeviceOutcome => ({ kind: 'indeterminate', reason });
  it.each([
    [result('succeeded'), [], '设备端更新已完成。'],
    [result('succeeded'), ['A', 'B'], '设备端更新已完成，但 A、B 仍显示有新版本，若再次更新后仍是这样，请联系运维。'],
    [result('rolled_back'), [], '设备端升级失败，但已恢复上一版本。'],
    [result('rollback_failed'), null, '设备端升级和自动恢复均失败，请停止操作并联系运维人员。'],
    [result('failed'), ['A'], '设备端更新失败。'],
    [unsure('timeout'), ['A'], '等待设备端更新超时，更新可能仍在进行，请稍后点击「检查更新」查看结果。'],
    [unsure('operation-mismatch'), ['A'], '设备端更新已结束，但 A 仍显示有新版本，若再次更新后仍是这样，请联系运维。'],
    [unsure('result-missing'), [], '设备端更新已结束，所有组件均为最新版本。'],
    [unsure('operation-mismatch'), null, '设备端更新已结束，但暂时无法确认结果，请稍后点击「检查更新」。'],
  ])('final device text %#', (outcome, remaining, expected) => {
    expect(finalDeviceText(outcome, remaining)).toBe(expected);
  });

  it.each([
    [{ ok: true, updated: false }, '客户端已是最新版本。'],
    [{ ok: false, updated: false, error: '下载失败' }, '客户端更新失败：下载失败'],
    [{ ok: false, updated: false, error: '' }, '客户端更新失败：未知错误'],
    [{ ok: true, updated: true }, null],
  ])('client result %j', (reply, expected) => {
    expect(clientResultText(reply)).toBe(expected);
  });
});

/** Fake time: sleeping moves the clock; status answers come from a script. */
function fakeTime() {
  let t = 0;
  return { now: () => t, sleep: async (ms: number) => void (t += ms), advance: (ms: number) => void (t += ms) };
}

type Step = UpdateStatus | Error | (() => UpdateStatus);
function scripted(steps: Step[], last: Step = { running: true }) {
  let calls = 0;
  return {
    status: async () => {
      const step = steps[calls] ?? last;
      calls += 1;
      if (step instanceof Error) throw step;
      return typeof step === 'function' ? step() : step;
    },
    calls: () => calls,
  };
}

describe('status wait', () => {
  const run = async (steps: Step[], last?: Step) => {
    const time = fakeTime();
    const script = scripted(steps, last);
    const logs: string[] = [];
    const outcome = await waitForDeviceUpdate({ ...time, status: script.status, showLog: (l) => logs.push(l) }, 'op1');
    return { outcome, logs, calls: script.calls(), elapsed: time.now() };
  };

  it('ends on the second non-running answer after running ones, with its result', async () => {
    const r = await run([{ running: true }, { running: true, log: 'a' }, { running: false }, { running: false, operation_id: 'op1', result: 'succeeded', log: 'b' }]);
    expect(r.outcome).toEqual({ kind: 'result', result: 'succeeded', message: undefined });
    expect(r.calls).toBe(4);
    expect(r.elapsed).toBe(8000);
    expect(r.logs).toEqual(['a', 'b']);
  });

  it('a running answer between resets the settle count', async () => {
    const r = await run([{ running: false }, { running: true }, { running: false }, { running: false, operation_id: 'op1', result: 'rolled_back' }]);
    expect(r.outcome).toMatchObject({ kind: 'result', result: 'rolled_back' });
    expect(r.calls).toBe(4);
  });

  it.each([
    [{ running: false, operation_id: 'op2', result: 'succeeded' }, { kind: 'indeterminate', reason: 'operation-mismatch' }],
    [{ running: false, operation_id: 'op1' }, { kind: 'indeterminate', reason: 'result-missing' }],
    [{ running: false, operation_id: 'op1', result: 'weird' }, { kind: 'indeterminate', reason: 'result-missing' }],
  ])('a final answer %j is %j', async (final, expected) => {
    const r = await run([{ running: false }, final]);
    expect(r.outcome).toMatchObject(expected);
  });

  it('failed fetches append the restarting line once and the wait goes on', async () => {
    const r = await run([new Error('down'), new Error('down'), { running: false }, { running: false, operation_id: 'op1', result: 'failed' }]);
    expect(r.logs).toEqual([RESTARTING_LINE, RESTARTING_LINE]);
    expect(r.outcome).toMatchObject({ result: 'failed' });
  });

  it('stops at the five-minute deadline with one request per tick', async () => {
    const r = await run([], { running: true });
    expect(r.outcome).toEqual({ kind: 'indeterminate', reason: 'timeout' });
    expect(r.calls).toBe(149);
  });

  it('a slow answer delays the next tick instead of stacking requests', async () => {
    const time = fakeTime();
    let inFlight = 0;
    let most = 0;
    const status = async () => {
      inFlight += 1;
      most = Math.max(most, inFlight);
      time.advance(10000);
      inFlight -= 1;
      return { running: true };
    };
    await waitForDeviceUpdate({ ...time, status, showLog: () => {} }, 'op1');
    expect(most).toBe(1);
  });
});

describe('one-click update', () => {
  function ports(over: Partial<UpdatePorts> = {}) {
    const time = fakeTime();
    const calls: string[] = [];
    const p: UpdatePorts = {
      deviceCheck: async () => ({ has_update: false }),
      deviceRun: async () => ({ operation_id: 'op1' }),
      deviceStatus: scripted([{ running: true }, { running: false }, { running: false, operation_id: 'op1', result: 'succeeded' }]).status,
      clientCheck: async () => ({ available: false }),
      clientInstall: async () => {
        calls.push('install');
        return { ok: true, updated: false };
      },
      confirm: async (m) => {
        calls.push(`confirm:${m}`);
        return true;
      },
      ...time,
      ...over,
    };
    return { p, calls };
  }
  const run = async (p: UpdatePorts) => {
    const statuses: string[] = [];
    const logs: string[] = [];
    await runOneClickUpdate(p, { status: (s) => statuses.push(s), log: (l) => logs.push(l), check: () => {} });
    return { statuses, logs };
  };

  it.each([
    [{}, '服务端与客户端都已是最新版本。'],
    [{ clientCheck: async () => ({ available: false, error: '仅桌面端可用' }) }, '均无可用更新(检查有失败:仅桌面端可用)。'],
    [
      { deviceCheck: async () => Promise.reject(new Error('超时')), clientCheck: async () => ({ available: false, error: '仅桌面端可用' }) },
      '均无可用更新(检查有失败:超时；仅桌面端可用)。',
    ],
  ])('nothing to update %#', async (over, expected) => {
    const { p, calls } = ports(over as Partial<UpdatePorts>);
    const { statuses } = await run(p);
    expect(statuses.at(-1)).toBe(expected);
    expect(calls).toEqual([]);
  });

  it('device then client, and the client reports it is current', async () => {
    const { p, calls } = ports({ deviceCheck: async () => ({ has_update: true }), clientCheck: async () => ({ available: true, version: '2.0.0' }) });
    const { statuses } = await run(p);
    expect(statuses).toEqual([
      '正在检查服务端与客户端更新…',
      '正在更新设备组件…',
      '服务端更新已启动',
      '设备端更新已结束，正在核对版本…',
      '设备端更新已完成。',
      '服务端已处理，正在下载并安装客户端更新，完成后自动重启，请勿关闭…',
      '客户端已是最新版本。',
    ]);
    expect(calls.at(-1)).toBe('install');
  });

  it.each([
    [{ deviceRun: async () => ({}) }, '无法关联设备端更新事务，已停止后续客户端更新。'],
    [{ deviceRun: async () => Promise.reject(new Error('拒绝')) }, '服务端更新触发失败：拒绝；已停止后续客户端更新。'],
    [
      { deviceStatus: scripted([{ running: false }, { running: false, operation_id: 'op1', result: 'rolled_back' }]).status },
      '设备端升级失败，但已恢复上一版本。客户端暂未更新。',
    ],
  ])('a device step that does not succeed never installs the client %#', async (over, expected) => {
    const { p, calls } = ports({ deviceCheck: async () => ({ has_update: true }), clientCheck: async () => ({ available: true, version: '2.0.0' }), ...over });
    const { statuses } = await run(p);
    expect(statuses.at(-1)).toBe(expected);
    expect(calls).not.toContain('install');
  });

  it('declining clears the status', async () => {
    const { p } = ports({ clientCheck: async () => ({ available: true, version: '2' }), confirm: async () => false });
    const { statuses } = await run(p);
    expect(statuses.at(-1)).toBe('');
  });

  it('the client alone, failing', async () => {
    const { p } = ports({ clientCheck: async () => ({ available: true, version: '2' }), clientInstall: async () => ({ ok: false, error: '磁盘已满' }) });
    const { statuses } = await run(p);
    expect(statuses.slice(-2)).toEqual(['正在下载并安装客户端更新，完成后自动重启，请勿关闭…', '客户端更新失败：磁盘已满']);
  });

  it('an unexpected error ends with its message', async () => {
    const { p } = ports({ clientCheck: async () => ({ available: true, version: '2' }), confirm: async () => Promise.reject(new Error('boom')) });
    const { statuses } = await run(p);
    expect(statuses.at(-1)).toBe('更新失败：boom');
  });
});
