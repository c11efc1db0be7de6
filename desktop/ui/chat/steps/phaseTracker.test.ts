import { describe, expect, it } from 'vitest';
import type { ToolStep } from '../engine/types';
import { firstPhase, liveLabel, nextPhase, phaseTime, type ReplyProgress } from './phaseTracker';

const reply = (extra: Partial<ReplyProgress>): ReplyProgress => ({ tools: [], reasoningLength: 0, bodyLength: 0, runStartedAt: 100, ...extra });
const running = (extra: Partial<ToolStep> = {}): ToolStep => ({ id: 't1', name: 'web_search', status: 'running', ...extra });

describe('phase tracker', () => {
  it('goes think → tool → write, restarting the clock only once mounted', () => {
    let entry = firstPhase(reply({}));
    expect([entry.phase, entry.since]).toEqual(['think', 100]);
    entry = nextPhase(entry, reply({ tools: [running()] }), 200, true);
    expect([entry.phase, entry.since]).toEqual(['tool', 200]);
    entry = nextPhase(entry, reply({ tools: [running({ status: 'success' })], bodyLength: 5 }), 300, true);
    expect([entry.phase, entry.since]).toEqual(['write', 300]);
    entry = nextPhase(entry, reply({ tools: [running()], bodyLength: 5 }), 400, false);
    expect([entry.phase, entry.since]).toEqual(['tool', 300]);
  });

  it.each([
    [reply({ tools: [running()] }), 'tool', null],
    [reply({ bodyLength: 3 }), 'idle', null],
  ])('first sight %#', (progress, phase, since) => {
    const entry = firstPhase(progress);
    expect([entry.phase, entry.since]).toEqual([phase, since]);
  });

  it('thinks again after a tool ends without new text', () => {
    const entry = nextPhase(firstPhase(reply({ tools: [running()] })), reply({ tools: [running({ status: 'success' })] }), 5, true);
    expect(entry.phase).toBe('think');
  });

  it.each([
    [59_000, '59s'],
    [61_000, '1m 1s'],
  ])('%i ms reads %s', (ms, text) => expect(phaseTime(ms)).toBe(text));
});

describe('live label', () => {
  it.each([
    [[running({ progress: { stage: '下载中' } })], '', false, '下载中'],
    [[running({ args: { description: '查资料\n第二行' } })], '', false, '查资料'],
    [[running()], '', false, '联网搜索'],
    [[], '想想\n**比较方案**\n细节', true, '比较方案'],
    [[], '想想', true, '思考中'],
    [[], '', true, '准备中'],
  ])('%#', (tools, reasoning, thinking, label) => expect(liveLabel(tools, reasoning, thinking)).toBe(label));
});
