// What a running reply is doing right now, and since when.
import { isRecord, type ToolStep } from '../engine/types';
import { stepLabel } from './renderKind';
import { argsDescription } from './resultText';

export type Phase = 'think' | 'tool' | 'write' | 'idle';

export interface PhaseEntry {
  toolId: string;
  reasoningLength: number;
  bodyLength: number;
  phase: Phase;
  /** When the phase began; null while unknown. */
  since: number | null;
}

export interface ReplyProgress {
  tools: ToolStep[];
  reasoningLength: number;
  bodyLength: number;
  runStartedAt: number | null;
}

const runningTool = (tools: ToolStep[]) => [...tools].reverse().find((step) => step.status === 'running');
const toolKey = (step: ToolStep | undefined) => (step ? step.id || step.name : '');

export function firstPhase(reply: ReplyProgress): PhaseEntry {
  const running = runningTool(reply.tools);
  const base = { toolId: toolKey(running), reasoningLength: reply.reasoningLength, bodyLength: reply.bodyLength };
  if (running) return { ...base, phase: 'tool', since: null };
  const nothingYet = reply.tools.length === 0 && reply.reasoningLength === 0 && reply.bodyLength === 0;
  return nothingYet ? { ...base, phase: 'think', since: reply.runStartedAt } : { ...base, phase: 'idle', since: null };
}

/** The next entry; the start resets only when the footer is mounted and the phase or tool changed. */
export function nextPhase(previous: PhaseEntry, reply: ReplyProgress, now: number, mounted: boolean): PhaseEntry {
  const running = runningTool(reply.tools);
  let phase: Phase = previous.phase;
  if (running) phase = 'tool';
  else if (reply.bodyLength > previous.bodyLength) phase = 'write';
  else if (reply.reasoningLength > previous.reasoningLength || previous.phase === 'tool') phase = 'think';
  const toolId = toolKey(running);
  const changed = phase !== previous.phase || toolId !== previous.toolId;
  return {
    toolId,
    reasoningLength: reply.reasoningLength,
    bodyLength: reply.bodyLength,
    phase,
    since: changed && mounted ? now : previous.since,
  };
}

export function phaseTime(ms: number): string {
  const total = Math.max(0, Math.floor(ms / 1000));
  return total < 60 ? `${total}s` : `${Math.floor(total / 60)}m ${total % 60}s`;
}

/** The last line of the reasoning that is one bold phrase. */
function lastBoldLine(reasoning: string): string {
  const lines = reasoning.split('\n').map((line) => line.trim());
  for (let at = lines.length - 1; at >= 0; at--) {
    const match = /^\*\*([^*]+)\*\*[:：]?$/.exec(lines[at]);
    if (match) return match[1].trim();
  }
  return '';
}

export function liveLabel(tools: ToolStep[], reasoning: string, thinking: boolean): string {
  const running = runningTool(tools);
  if (running) {
    const stage = isRecord(running.progress) && typeof running.progress.stage === 'string' ? running.progress.stage : '';
    return stage || argsDescription(running.args) || stepLabel(running);
  }
  if (thinking) {
    const bold = lastBoldLine(reasoning);
    if (bold) return bold;
  }
  return tools.length > 0 || reasoning.trim() ? '思考中' : '准备中';
}
