// Member runs the device's supervisor starts in a meeting: the page follows each announced run
// (without sending anything) and opens a batch's questions once its last run ended.
import type { ConversationEngine } from '../engine/engine';
import type { ConvRef } from '../engine/conversation';
import { addMemberRuns, endMirrorWhenIdle, startMirror } from '../engine/stores';
import { nowIso } from '../engine/time';
import type { ChatMessage, ResumeMeta, ToolStep } from '../engine/types';

const ANNOUNCED = new Set(['chat.run_started', 'chat.snapshot']);
const STEP_FIELDS = ['id', 'name', 'type', 'args', 'status', 'result', 'render'] as const;

const text = (value: unknown) => (typeof value === 'string' ? value : typeof value === 'number' ? String(value) : '');

/** Open runs per batch `{conversation key}:{meeting_run_id}`, with the replies they produced. */
const batches = new Map<string, { open: number; replies: Set<string> }>();

function mergeSteps(old: ToolStep[] = [], incoming: unknown): ToolStep[] {
  const steps = [...old];
  for (const raw of Array.isArray(incoming) ? incoming : []) {
    if (!raw || typeof raw !== 'object' || !text((raw as { id?: unknown }).id)) continue;
    const picked = Object.fromEntries(STEP_FIELDS.filter((f) => f in raw).map((f) => [f, (raw as Record<string, unknown>)[f]]));
    const at = steps.findIndex((s) => s.id === picked.id);
    if (at >= 0) steps[at] = { ...steps[at], ...picked } as ToolStep;
    else steps.push({ status: 'running', name: '', ...picked } as ToolStep);
  }
  return steps;
}

function speaker(engine: ConversationEngine, ref: ConvRef, message: ChatMessage | undefined, agentId: string) {
  if (message?.name) return { agentId: message.agentId ?? agentId, name: message.name, avatar: message.avatar };
  const member = engine.settings.members.find((m) => m.id === agentId);
  if (member) return { agentId, name: member.name, avatar: member.avatar };
  const looked = agentId ? engine.settings.lookupAgent?.(agentId) : undefined;
  if (looked?.name) return { agentId, name: looked.name, avatar: looked.avatar };
  const latest = [...(engine.listOf(ref) ?? [])].reverse().find((m) => m.agentId === agentId && m.name);
  return { agentId, name: latest?.name, avatar: latest?.avatar };
}

async function activateBatch(engine: ConversationEngine, ref: ConvRef, replies: Set<string>): Promise<void> {
  for (const message of engine.listOf(ref) ?? []) {
    if (!replies.has(message.id) || message.interruptState !== 'staged') continue;
    const active = { ...message, interruptState: 'active' as const };
    engine.write(ref, active);
    await engine.save(ref, active, { notice: false });
  }
}

/** Follows the runs the device announces for the engine's conversation; returns the unsubscription. */
export function followMeetingRuns(engine: ConversationEngine): () => void {
  const followed = new Set<string>();

  const follow = async (frame: Record<string, unknown>) => {
    const ref = engine.ref;
    const replyId = text(frame.reply_message_id);
    if (!ref || !replyId || text(frame.topic_id) !== ref.topicId || text(frame.thread_id) !== (ref.threadId ?? '')) return;
    const convId = text(frame.conv_id) || ref.topicId;
    // a reply this page is still writing is its own run, not one to follow
    if (followed.has(convId) || engine.findMessage(ref, replyId)?.pending) return;
    followed.add(convId);
    const agentId = text(frame.agent_id);
    const meetingRunId = text(frame.meeting_run_id);
    const batchKey = frame.type === 'chat.run_started' && frame.trigger === 'boss_turn' && meetingRunId ? `${ref.key}:${meetingRunId}` : undefined;
    try {
      if (frame.type === 'chat.run_started' && frame.trigger === 'channel') await engine.reloadHistory(ref);
      const before = engine.findMessage(ref, replyId);
      const startedAt = text(frame.started_at);
      const reply: ChatMessage = {
        ...(before ?? { id: replyId, role: 'assistant', content: '', createdAt: startedAt || nowIso(engine.deps.now()) }),
        ...speaker(engine, ref, before, agentId),
        content: (before?.content ?? '') + text(frame.text),
        reasoning: (before?.reasoning ?? '') + text(frame.reasoning) || undefined,
        tools: mergeSteps(before?.tools, frame.tools),
        pending: true,
        runStartedAt: startedAt || undefined,
      };
      startMirror(ref.key, engine.listOf(ref) ?? []);
      engine.write(ref, reply);
      if (batchKey) {
        const batch = batches.get(batchKey) ?? { open: 0, replies: new Set<string>() };
        batch.open += 1;
        batch.replies.add(replyId);
        batches.set(batchKey, batch);
      }
      const assignment = text(frame.assignment_id);
      const resumeMeta: ResumeMeta | undefined = assignment && agentId ? { conv_id: convId, agent_id: agentId, meeting_run_id: meetingRunId, assignment_id: assignment } : undefined;
      addMemberRuns(ref.key, 1);
      try {
        await engine.startRun({ ref, replyId, convId, options: { manageRunning: false, interruptState: batchKey ? 'staged' : undefined, resumeMeta, steerAgentId: agentId || undefined }, send: async () => true });
      } finally {
        addMemberRuns(ref.key, -1);
      }
    } finally {
      followed.delete(convId);
      const batch = batchKey ? batches.get(batchKey) : undefined;
      if (batch && batchKey) {
        batch.open = Math.max(0, batch.open - 1);
        if (batch.open === 0) {
          batches.delete(batchKey);
          await activateBatch(engine, ref, batch.replies);
        }
      }
      endMirrorWhenIdle(ref.key);
      await engine.reloadHistory(ref);
    }
  };

  const onFrame = (frame: Record<string, unknown>) => {
    if (ANNOUNCED.has(text(frame.type))) void follow(frame);
  };
  const offs = [engine.deps.channel.onChat(onFrame), engine.deps.channel.onEvent(onFrame)];
  if (engine.ref) void engine.deps.channel.attachChat(engine.ref.topicId);
  return () => offs.forEach((off) => off());
}
