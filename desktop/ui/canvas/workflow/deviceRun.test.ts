import { describe, expect, it } from 'vitest';
import { appliedFromNodes, type DeviceRun, type RunResult } from './deviceResults';
import { followRun, POLL_MS, type RunFollowerHost } from './deviceRun';
import type { CanvasNode } from '../documents/types';

/**
 * Scripted polls over a live and a saved canvas; `save()` copies live to saved as the saver would.
 * Timers are collected and fired by hand, so nothing waits on a clock.
 */
function scripted(polls: Array<DeviceRun | 'fail'>, failApplyOnce: string[] = []) {
  const timers: Array<{ step: () => void; ms: number }> = [];
  const appliedLog: string[] = [];
  const finished: string[] = [];
  const failing = new Set(failApplyOnce);
  let live: CanvasNode[] = [];
  let saved: CanvasNode[] = [];
  let at = 0;
  const carrier = (key: string): CanvasNode => ({ id: key, type: 'image', title: '', position: { x: 0, y: 0 }, width: 1, height: 1, metadata: { storageKey: key } });
  const host: RunFollowerHost = {
    async fetchRun() {
      const next = polls[Math.min(at++, polls.length - 1)];
      if (next === 'fail') throw new Error('offline');
      return next;
    },
    async apply(result: RunResult) {
      if (failing.delete(result.id)) throw new Error('later');
      appliedLog.push(result.id);
      live = [...live, carrier(result.outputs![0])];
    },
    placed: (run) => appliedFromNodes(run.results, live),
    saved: (run) => appliedFromNodes(run.results, saved),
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
  return { host, tick, timers, appliedLog, finished, save: () => (saved = [...live]), reload: () => (live = [...saved]) };
}

const run = (status: string, results: RunResult[]): DeviceRun => ({ id: 'r', project_id: 'c', status, results });
const ok = (id: string): RunResult => ({ id, status: 'success', outputs: [`file:${id}`] });

describe('following a device run', () => {
  it('places each result once across polls, retries a failed placement and a failed poll, ends once all are saved', async () => {
    const s = scripted(
      [run('running', [ok('a'), { id: 'b', status: 'running' }]), 'fail', run('running', [ok('a'), ok('b')]), run('success', [ok('a'), ok('b')])],
      ['b'],
    );
    followRun('r', s.host);
    for (let i = 0; i < 5; i++) await s.tick();
    expect(s.appliedLog).toEqual(['a', 'b']);
    expect(s.finished).toEqual([]);
    s.save();
    await s.tick();
    expect(s.appliedLog).toEqual(['a', 'b']);
    expect(s.finished).toEqual(['离线工作流已完成,产物已回填画布']);
    expect(s.timers).toHaveLength(0);
  });

  it('a reload before the save places the result again; after the save it does not', async () => {
    const s = scripted([run('success', [ok('a')])]);
    const first = followRun('r', s.host);
    await s.tick();
    first.cancel();
    s.reload();
    const second = followRun('r', s.host);
    await s.tick();
    expect(s.appliedLog).toEqual(['a', 'a']);
    second.cancel();
    s.save();
    s.reload();
    followRun('r', s.host);
    await s.tick();
    expect(s.appliedLog).toEqual(['a', 'a']);
    expect(s.finished).toEqual(['离线工作流已完成,产物已回填画布']);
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
