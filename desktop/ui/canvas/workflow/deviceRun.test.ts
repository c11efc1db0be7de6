import { describe, expect, it } from 'vitest';
import type { DeviceRun, RunResult } from './deviceResults';
import { followRun, POLL_MS, type RunFollowerHost } from './deviceRun';

/** Scripted polls; timers are collected and fired by hand, so nothing waits on a clock. */
function scripted(polls: Array<DeviceRun | 'fail'>, failApplyOnce: string[] = []) {
  const timers: Array<{ step: () => void; ms: number }> = [];
  const appliedLog: string[] = [];
  const finished: string[] = [];
  const failing = new Set(failApplyOnce);
  let at = 0;
  const host: RunFollowerHost = {
    async fetchRun() {
      const next = polls[Math.min(at++, polls.length - 1)];
      if (next === 'fail') throw new Error('offline');
      return next;
    },
    async apply(result: RunResult) {
      if (failing.delete(result.id)) throw new Error('later');
      appliedLog.push(result.id);
    },
    applied: new Set(),
    saveApplied: () => {},
    showStates: () => {},
    finished: (_, message) => finished.push(message),
    setTimer: (step, ms) => timers.push({ step, ms }),
    clearTimer: () => {},
  };
  const settle = () => new Promise((resolve) => setTimeout(resolve, 0));
  const tick = async () => {
    await settle();
    const timer = timers.shift();
    if (timer) {
      expect(timer.ms).toBe(POLL_MS);
      timer.step();
    }
    await settle();
  };
  return { host, tick, timers, appliedLog, finished };
}

const run = (status: string, results: RunResult[]): DeviceRun => ({ id: 'r', project_id: 'c', status, results });
const ok = (id: string): RunResult => ({ id, status: 'success', outputs: [`file:${id}`] });

describe('following a device run', () => {
  it('applies each result once across polls, retries a failed application and a failed poll, then ends', async () => {
    const s = scripted(
      [run('running', [ok('a'), { id: 'b', status: 'running' }]), 'fail', run('running', [ok('a'), ok('b')]), run('success', [ok('a'), ok('b')])],
      ['b'],
    );
    followRun('r', s.host);
    for (let i = 0; i < 5; i++) await s.tick();
    expect(s.appliedLog).toEqual(['a', 'b']);
    expect(s.finished).toEqual(['离线工作流已完成,产物已回填画布']);
    expect(s.timers).toHaveLength(0);
  });

  it('stops polling when cancelled', async () => {
    const s = scripted([run('running', [])]);
    const follower = followRun('r', s.host);
    await s.tick();
    follower.cancel();
    await s.tick();
    expect(s.finished).toEqual([]);
  });
});
