// A group turn: the page plays the supervisor. Each round asks the decision service who acts, runs
// that member (or a batch of delegated tasks), and either goes on or ends. Everything that touches
// the device or the message list goes through the ports, so the loop runs without a page.
import { detectTrailingQuestions } from '../../shell/questions';
import { OTHER_MEMBER_PREFIX } from '../engine/texts';
import { conclusionInput, conclusionSystem, memberDescription, memberPrompt } from './memberPrompt';
import { DECISION_FAILED, DECISION_TIMED_OUT, GROUP_TITLE_FALLBACK, taskCancelled } from './texts';

export const DECISION_TIMEOUT_MS = 90_000;
export const ROUNDS_ON = 10;
export const ROUNDS_OFF = 1;

export interface GroupMember {
  id: string;
  name: string;
  avatar?: string;
  systemPrompt?: string;
  model?: string;
}

export interface WorkingEntry {
  role: string;
  content: string;
  /** Set on member output that joined during this turn. */
  agentId?: string;
  name?: string;
}

export interface Decision {
  action: string;
  agentIds: string[];
  instruction: string;
  reason: string;
  assignments: { agentId: string; instruction: string }[];
}

export interface MemberRunRequest {
  convId: string;
  member: GroupMember;
  input: string;
  system: string;
  model: string;
  history: { role: string; content: string }[];
  meetingRunId?: string;
  /** Delegated tasks of one round share it; their questions wait until all settle. */
  batchId?: string;
  /** The user's images, attachments and file contexts ride with the first member turn only. */
  withUserExtras: boolean;
}

export interface MemberRunResult {
  text: string;
  endedWithQuestion?: boolean;
  handoff?: boolean;
}

export interface ConclusionRequest {
  convId: string;
  input: string;
  system: string;
  model: string;
}

export interface RoundPorts {
  decide(body: Record<string, unknown>, signal: AbortSignal): Promise<unknown>;
  runMember(request: MemberRunRequest): Promise<MemberRunResult>;
  conclude(request: ConclusionRequest): Promise<void>;
  /** The batch settled: its staged questions become answerable. */
  activateBatch(batchId: string): Promise<void> | void;
  /** Appends and saves a supervisor note (the loop passes the text without the "🧠 主管:" prefix). */
  note(text: string): Promise<void>;
  /** Resolves false when refused; a stop counts as a refusal. */
  approve(request: { memberName: string; instruction: string }): Promise<boolean>;
  /** False once the user left the conversation or the identity changed. */
  stillCurrent(): boolean;
  newId(): string;
  setTimer(run: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
}

export interface GroupTurn {
  topicId: string;
  text: string;
  targetId?: string;
  history: WorkingEntry[];
  members: GroupMember[];
  title?: string;
  orchestration?: { enabled?: boolean; model?: string };
  currentModel: string;
  /** A turn the user did not type (an answer routed to a member). */
  forced?: boolean;
  signal: AbortSignal;
}

export type TurnEnd =
  | 'ordinary'
  | 'concluded'
  | 'nobody'
  | 'decision-timeout'
  | 'decision-failed'
  | 'refused'
  | 'delegated'
  | 'question'
  | 'handoff'
  | 'rounds'
  | 'stopped'
  | 'left';

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function readDecision(raw: unknown): Decision {
  const record = raw && typeof raw === 'object' ? (raw as Record<string, unknown>) : {};
  const ids = Array.isArray(record.agentIds) ? record.agentIds.filter((id): id is string => typeof id === 'string') : [];
  const assignments = Array.isArray(record.assignments)
    ? record.assignments.flatMap((a) => (a && typeof a === 'object' ? [{ agentId: text(a.agentId), instruction: text(a.instruction) }] : []))
    : [];
  return { action: text(record.action), agentIds: ids, instruction: text(record.instruction), reason: text(record.reason), assignments };
}

/** The history as one member sees it: other members' output comes as marked user entries. */
export function memberView(entries: readonly WorkingEntry[], memberId: string): { role: string; content: string }[] {
  return entries.map((e) =>
    e.role === 'assistant' && e.name && e.agentId !== memberId
      ? { role: 'user', content: `${OTHER_MEMBER_PREFIX(e.name)}\n${e.content}` }
      : { role: e.role, content: e.content },
  );
}

class Stopped extends Error {}

/** Rejects with `Stopped` once the signal aborts, whatever the promise does. */
function untilAborted<T>(promise: Promise<T>, signal: AbortSignal): Promise<T> {
  if (signal.aborted) return Promise.reject(new Stopped());
  return new Promise<T>((resolve, reject) => {
    const onAbort = () => reject(new Stopped());
    signal.addEventListener('abort', onAbort, { once: true });
    promise.then(resolve, reject).finally(() => signal.removeEventListener('abort', onAbort));
  });
}

type DecideOutcome = { decision: Decision } | { end: TurnEnd };

async function decideRound(turn: GroupTurn, ports: RoundPorts, body: Record<string, unknown>): Promise<DecideOutcome> {
  const controller = new AbortController();
  const onStop = () => controller.abort('stop');
  turn.signal.addEventListener('abort', onStop, { once: true });
  const timer = ports.setTimer(() => controller.abort('timeout'), DECISION_TIMEOUT_MS);
  try {
    return { decision: readDecision(await untilAborted(ports.decide(body, controller.signal), controller.signal)) };
  } catch {
    if (turn.signal.aborted) return { end: 'stopped' };
    const timedOut = controller.signal.reason === 'timeout';
    await ports.note(timedOut ? DECISION_TIMED_OUT : DECISION_FAILED);
    return { end: timedOut ? 'decision-timeout' : 'decision-failed' };
  } finally {
    ports.clearTimer(timer);
    turn.signal.removeEventListener('abort', onStop);
  }
}

const isMember = (members: readonly GroupMember[], id: string | undefined) => !!id && members.some((m) => m.id === id);

export async function runGroupTurn(turn: GroupTurn, ports: RoundPorts): Promise<TurnEnd> {
  const enabled = turn.orchestration?.enabled !== false;
  const target = isMember(turn.members, turn.targetId) ? turn.targetId : undefined;
  if (!enabled && !target) return 'ordinary';

  const model = turn.orchestration?.model || turn.currentModel;
  const maxRounds = enabled ? ROUNDS_ON : ROUNDS_OFF;
  const title = turn.title || GROUP_TITLE_FALLBACK;
  const userEntry: WorkingEntry = { role: 'user', content: turn.text };
  const working: WorkingEntry[] = [...turn.history, userEntry];
  const byId = new Map(turn.members.map((m) => [m.id, m]));
  const promptOf = (member: GroupMember) => memberPrompt(member, turn.members);
  const modelOf = (member: GroupMember) => member.model || turn.currentModel;
  let extrasSent = false;

  for (let round = 0; round < maxRounds; round++) {
    if (turn.signal.aborted) return 'stopped';
    if (!ports.stillCurrent()) return 'left';

    let decision: Decision;
    if (!enabled) {
      decision = { action: 'speak', agentIds: [target!], instruction: '', reason: '', assignments: [] };
    } else {
      const body = {
        group_title: title,
        members: turn.members.map((m) => ({ id: m.id, name: m.name, description: memberDescription(m) })),
        history: working.map(({ role, content }) => ({ role, content })),
        round,
        max_rounds: maxRounds,
        model,
      };
      const outcome = await decideRound(turn, ports, body);
      if ('end' in outcome) return outcome.end;
      decision = outcome.decision;
    }
    if (!ports.stillCurrent()) return 'left';

    if (decision.action === 'finish') {
      const outputs = working.filter((e) => e.role === 'assistant').map((e) => e.content);
      await ports.conclude({ convId: `${turn.topicId}#concl#${ports.newId()}`, input: conclusionInput(turn.text, outputs), system: conclusionSystem(title), model: turn.currentModel });
      return 'concluded';
    }

    const delegating = decision.action === 'delegateTasks';
    const assignments = delegating ? decision.assignments.filter((a) => byId.has(a.agentId) && a.instruction.trim()) : [];
    const chosen = delegating ? assignments.map((a) => byId.get(a.agentId)!) : decision.agentIds.flatMap((id) => byId.get(id) ?? []);
    if (chosen.length === 0) return 'nobody';
    if (decision.reason.trim()) await ports.note(decision.reason);
    const instruction = decision.instruction.trim() || turn.text;

    if (delegating) {
      const batchId = ports.newId();
      const snapshot = turn.forced ? [...working] : [];
      const runs = assignments.map((assignment, index) => {
        const member = byId.get(assignment.agentId)!;
        return ports
          .runMember({
            convId: `${turn.topicId}#delegate#${batchId}#${index}`,
            member,
            input: assignment.instruction,
            system: promptOf(member),
            model: modelOf(member),
            history: memberView(snapshot, member.id),
            meetingRunId: ports.newId(),
            batchId,
            withUserExtras: false,
          })
          .then(
            (result) => ({ member, text: result.text }),
            () => ({ member, text: '' }),
          );
      });
      const settled = await Promise.all(runs);
      for (const { member, text: reply } of settled) if (reply) working.push({ role: 'assistant', content: reply, agentId: member.id, name: member.name });
      await ports.activateBatch(batchId);
      return turn.signal.aborted ? 'stopped' : 'delegated';
    }

    const member = chosen[0];
    const executing = decision.action === 'executeAgentTask';
    if (executing) {
      const approved = await ports.approve({ memberName: member.name, instruction });
      if (!approved) {
        await ports.note(taskCancelled(member.name));
        return 'refused';
      }
    }
    const own = instruction === turn.text;
    const seen = executing ? [] : own ? working.filter((e) => e !== userEntry) : working;
    const result = await ports.runMember({
      convId: `${turn.topicId}#act#${ports.newId()}`,
      member,
      input: instruction,
      system: promptOf(member),
      model: modelOf(member),
      history: memberView(seen, member.id),
      meetingRunId: executing || decision.action === 'delegate' ? ports.newId() : undefined,
      withUserExtras: !extrasSent,
    }).catch((): MemberRunResult => ({ text: '' }));
    extrasSent = true;
    if (turn.signal.aborted) return 'stopped';
    if (result.text) working.push({ role: 'assistant', content: result.text, agentId: member.id, name: member.name });
    if (result.handoff) return 'handoff';
    if (result.endedWithQuestion || (result.text && detectTrailingQuestions(result.text))) return 'question';
    if (decision.action === 'delegate') return 'delegated';
  }
  return 'rounds';
}
