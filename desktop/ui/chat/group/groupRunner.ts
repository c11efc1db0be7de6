// The group round loop wired to a conversation engine: member runs use the engine's run machinery
// (placeholders, claims, staged questions, stop), notes are saved like any message.
import { isHandoff } from '../engine/routing';
import { placeholder } from '../engine/chatTurn';
import { sentAttachment } from '../engine/attachments';
import type { ConversationEngine, MemberRoundRequest, MemberRoundRunner } from '../engine/engine';
import type { ConvRef } from '../engine/conversation';
import { waitForApproval } from '../engine/approval';
import { addMemberRuns, endMirrorWhenIdle, patchRunSlot, startMirror } from '../engine/stores';
import { nowIso } from '../engine/time';
import type { ChatMessage, ResumeMeta } from '../engine/types';
import { runGroupTurn, type GroupMember, type MemberRunRequest, type RoundPorts, type WorkingEntry } from './roundLoop';
import { SUPERVISOR_AVATAR, SUPERVISOR_NAME, SUPERVISOR_PREFIX } from './texts';

export type DecideCall = (body: Record<string, unknown>, signal: AbortSignal) => Promise<unknown>;

const SUPERVISOR = { name: SUPERVISOR_NAME, avatar: SUPERVISOR_AVATAR };

function enginePorts(engine: ConversationEngine, ref: ConvRef, request: MemberRoundRequest, decide: DecideCall, signal: AbortSignal): RoundPorts {
  const { deps } = engine;
  const ui = () => deps.ui(ref.topicId);
  const current = () => engine.ref?.key === ref.key && engine.stillCurrent(ref.identity);

  const saveNew = async (message: ChatMessage) => {
    if (!current()) return;
    engine.write(ref, message);
    await engine.save(ref, message);
  };

  const run = async (reply: ChatMessage, convId: string, frame: Record<string, unknown>, options: Parameters<ConversationEngine['startRun']>[0]['options']) => {
    engine.write(ref, reply);
    addMemberRuns(ref.key, 1);
    try {
      const interrupted = await engine.startRun({
        ref,
        replyId: reply.id,
        convId,
        options: { manageRunning: false, ...options },
        send: (abort) =>
          deps.channel.sendChat(
            {
              conv_id: convId,
              topic_id: ref.topicId,
              user_id: deps.identity().userId,
              deep_thinking: ui().deepThinking,
              reply_message_id: reply.id,
              reply_thread_id: ref.threadId,
              ...frame,
            } as Parameters<typeof deps.channel.sendChat>[0],
            abort,
          ),
      });
      return { interrupted, message: engine.findMessage(ref, reply.id) };
    } finally {
      addMemberRuns(ref.key, -1);
    }
  };

  return {
    decide,
    async runMember(spec: MemberRunRequest) {
      const { member } = spec;
      const withExtras = spec.withUserExtras;
      const accounts = ui().chosenAccounts;
      const resume: ResumeMeta = { conv_id: spec.convId, agent_id: member.id, system: spec.system, model: spec.model, workdir: ui().workdir, connection_ids: accounts, meeting_run_id: spec.meetingRunId };
      const reply = placeholder(engine, { name: member.name, agentId: member.id, avatar: member.avatar, round: spec.batchId });
      const { interrupted, message } = await run(
        reply,
        spec.convId,
        {
          input: spec.input,
          images: withExtras ? (request.images ?? []) : [],
          attachments: withExtras ? (request.attachments ?? []).map(sentAttachment) : [],
          file_contexts: withExtras ? (request.fileContexts ?? []) : [],
          system: spec.system,
          model: spec.model,
          history: spec.history,
          skills: [],
          workdir: ui().workdir,
          agent_id: member.id,
          connection_ids: accounts,
          meeting_run_id: spec.meetingRunId,
        },
        { interruptState: spec.batchId ? 'staged' : undefined, resumeMeta: resume, steerAgentId: member.id },
      );
      return { text: message?.content ?? '', endedWithQuestion: interrupted, handoff: !!message?.tools?.some((t) => isHandoff(t.result)) };
    },
    async conclude(spec) {
      const reply = placeholder(engine, SUPERVISOR);
      await run(reply, spec.convId, { input: spec.input, images: [], attachments: [], file_contexts: [], system: spec.system, model: spec.model, history: [], skills: [], workdir: ui().workdir, agent_id: 'default', connection_ids: ui().chosenAccounts }, {});
    },
    async activateBatch(batchId) {
      const staged = (engine.listOf(ref) ?? []).filter((m) => m.round === batchId && m.interruptState === 'staged');
      for (const message of staged) {
        const active = { ...message, interruptState: 'active' as const };
        engine.write(ref, active);
        await engine.save(ref, active, { notice: false });
      }
    },
    note: (text) => saveNew({ id: deps.newId(), role: 'assistant', content: SUPERVISOR_PREFIX + text, createdAt: nowIso(deps.now()), ...SUPERVISOR }),
    approve: (ask) => waitForApproval(ref.key, ask, signal),
    stillCurrent: current,
    newId: () => deps.newId(),
    setTimer: (fn, ms) => deps.timers.setTimeout(fn, ms),
    clearTimer: (handle) => deps.timers.clearTimeout(handle),
  };
}

/** A runner for the engine's member rounds; `decide` is the device's decision service. */
export function createGroupRunner(decide: DecideCall): MemberRoundRunner {
  return async (engine, request) => {
    const ref = engine.ref;
    if (!ref) return;
    const { settings } = engine;
    const controller = new AbortController();
    const off = engine.registerRun(ref, { abort: () => controller.abort() }, false);
    startMirror(ref.key, engine.listed());
    patchRunSlot(ref.key, { running: true });
    try {
      const end = await runGroupTurn(
        {
          topicId: ref.topicId,
          text: request.text,
          targetId: request.memberId || undefined,
          history: request.history as WorkingEntry[],
          members: settings.members as GroupMember[],
          title: settings.groupTitle,
          orchestration: settings.orchestration,
          currentModel: engine.deps.ui(ref.topicId).model,
          forced: request.forced,
          signal: controller.signal,
        },
        enginePorts(engine, ref, request, decide, controller.signal),
      );
      return end === 'ordinary' ? 'ordinary' : undefined;
    } finally {
      off();
      patchRunSlot(ref.key, { running: undefined });
      endMirrorWhenIdle(ref.key);
    }
  };
}
