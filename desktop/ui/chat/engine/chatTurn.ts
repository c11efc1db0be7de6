// Runs that start a reply: the ordinary chat, a resumed question, and a member's waiting run.
import { nowIso } from './time';
import type { ConvRef } from './conversation';
import { sentAttachment } from './attachments';
import type { ConversationEngine } from './engine';
import { addMemberRuns } from './stores';
import type { AttachmentRef, ChatMessage, ResumeMeta } from './types';

export interface TurnContent {
  input: string;
  images?: string[];
  attachments?: AttachmentRef[];
  fileContexts?: unknown[];
  history: unknown[];
}

export function unique(values: string[]): string[] {
  return [...new Set(values)];
}

/** The skills sent: single-agent chat takes the agent's own and the topic's; others the global list. */
export function turnSkills(engine: ConversationEngine, topicId: string): string[] {
  const ui = engine.deps.ui(topicId);
  return engine.settings.singleAgent ? unique([...(engine.settings.sessionAgentSkills ?? []), ...ui.topicSkills]) : ui.agentSkills;
}

export function placeholder(engine: ConversationEngine, speaker: Partial<ChatMessage> = {}): ChatMessage {
  const message: ChatMessage = { id: engine.deps.newId(), role: 'assistant', content: '', createdAt: nowIso(engine.deps.now()), pending: true };
  for (const key of ['name', 'agentId', 'avatar', 'round'] as const) if (speaker[key]) message[key] = speaker[key];
  return message;
}

export interface Accounts {
  ids: string[];
  clear: boolean;
}

export function currentAccounts(engine: ConversationEngine, topicId: string): Accounts {
  const ui = engine.deps.ui(topicId);
  return { ids: ui.chosenAccounts, clear: ui.chosenAccounts.length === 0 && ui.accountsCleared };
}

/** The ordinary chat: a placeholder and a live, steerable `chat` run on the topic. */
export function ordinaryChat(engine: ConversationEngine, ref: ConvRef, turn: TurnContent, accounts = currentAccounts(engine, ref.topicId)): Promise<boolean> {
  const reply = placeholder(engine);
  engine.write(ref, reply);
  const { deps, settings } = engine;
  const ui = deps.ui(ref.topicId);
  return engine.startRun({
    ref,
    replyId: reply.id,
    convId: ref.topicId,
    options: { live: true, steerAgentId: settings.sessionAgentId, delegateStatus: true },
    send: async (signal) => {
      await engine.wakeRelay();
      return deps.channel.sendChat(
        {
          conv_id: ref.topicId,
          topic_id: ref.topicId,
          input: turn.input,
          images: turn.images ?? [],
          attachments: (turn.attachments ?? []).map(sentAttachment),
          file_contexts: turn.fileContexts ?? [],
          system: settings.singleAgent ? '' : settings.systemPrompt ?? '',
          model: ui.model,
          history: turn.history,
          skills: turnSkills(engine, ref.topicId),
          workdir: ui.workdir,
          agent_id: settings.sessionAgentId,
          user_id: deps.identity().userId,
          connection_ids: accounts.ids,
          clear_connection_ids: accounts.clear,
          deep_thinking: ui.deepThinking,
          reply_message_id: reply.id,
          reply_thread_id: ref.threadId,
        },
        signal,
      );
    },
  });
}

/** A `chat` frame to a member run that waits for product images. */
export function productImageRun(engine: ConversationEngine, ref: ConvRef, waiting: ChatMessage, resume: ResumeMeta, turn: TurnContent): Promise<boolean> {
  const { deps } = engine;
  const ui = deps.ui(ref.topicId);
  const reply = placeholder(engine, { name: waiting.name, agentId: waiting.agentId ?? resume.agent_id, avatar: waiting.avatar });
  engine.write(ref, reply);
  const convId = resume.conv_id ?? ref.topicId;
  addMemberRuns(ref.key, 1);
  return engine
    .startRun({
      ref,
      replyId: reply.id,
      convId,
      options: {
        manageRunning: false,
        resumeMeta: resume,
        onFirstEvent: () => {
          const current = engine.findMessage(ref, waiting.id);
          if (!current?.productImageUploadResume) return;
          const cleared = { ...current };
          delete cleared.productImageUploadResume;
          engine.write(ref, cleared);
          void engine.save(ref, cleared, { notice: false });
        },
      },
      send: (signal) =>
        deps.channel.sendChat(
          {
            conv_id: convId,
            topic_id: ref.topicId,
            input: turn.input,
            images: turn.images ?? [],
            attachments: (turn.attachments ?? []).map(sentAttachment),
            file_contexts: turn.fileContexts ?? [],
            system: resume.system ?? '',
            model: resume.model || ui.model,
            history: [],
            skills: [],
            workdir: resume.workdir || ui.workdir,
            agent_id: resume.agent_id,
            user_id: deps.identity().userId,
            connection_ids: resume.connection_ids?.length ? resume.connection_ids : ui.chosenAccounts,
            meeting_run_id: resume.meeting_run_id,
            assignment_id: resume.assignment_id,
            deep_thinking: ui.deepThinking,
            reply_message_id: reply.id,
            reply_thread_id: ref.threadId,
          },
          signal,
        ),
    })
    .finally(() => addMemberRuns(ref.key, -1));
}
