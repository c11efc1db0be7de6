// Answering a question an agent asked.
import { nowIso } from './time';
import { allOptions, answerValue, chosenAccounts, completionText, isAccountQuestion, isNoAccountAnswer, isPlanQuestion, isVoiceOverQuestion } from './commands/shortVideo';
import { currentAccounts, ordinaryChat, placeholder, turnSkills, type Accounts } from './chatTurn';
import { sentAttachment } from './attachments';
import type { ConvRef } from './conversation';
import type { ConversationEngine } from './engine';
import { answerId } from './history';
import { groupHistory } from './historyPayload';
import { questionSummary } from './questionSummary';
import { isCheckpoint } from './routing';
import { addMemberRuns, setLiveReply, sharedChat } from './stores';
import { ANSWER_NOT_SENT_BODY, ANSWER_NOT_SENT_TITLE, CHANNEL_DOWN_BODY, CHANNEL_DOWN_TITLE } from './texts';
import type { AttachmentRef, ChatMessage, Interrupt } from './types';

export interface AnswerOptions {
  display?: string;
  images?: string[];
  attachments?: AttachmentRef[];
  displayAttachments?: AttachmentRef[];
}

function withoutQuestion(message: ChatMessage): ChatMessage {
  const copy: ChatMessage = { ...message, content: message.content || questionSummary(message.interrupt!) };
  delete copy.interrupt;
  delete copy.interruptState;
  delete copy.pending;
  return copy;
}

interface Answering {
  ref: ConvRef;
  asked: ChatMessage;
  interrupt: Interrupt;
  key: string;
  answer: ChatMessage;
  reply: ChatMessage;
}

/** Undoes an answer that could not be stored or sent: the question is open again. */
async function rollback(engine: ConversationEngine, a: Answering): Promise<void> {
  const { ref } = a;
  engine.deps.notify(ANSWER_NOT_SENT_TITLE, ANSWER_NOT_SENT_BODY);
  engine.write(ref, { ...a.asked, interruptState: 'staged' });
  engine.drop(ref, a.answer.id);
  engine.drop(ref, a.reply.id);
  await engine.deps.api.deleteMessage(a.answer.id).catch(() => undefined);
  await engine.save(ref, { ...a.asked, interruptState: 'active' }, { notice: false });
  engine.write(ref, { ...a.asked, interruptState: 'active' });
  engine.answered.delete(a.key);
}

function accountsFor(engine: ConversationEngine, ref: ConvRef, interrupt: Interrupt, value: string, resume: ChatMessage['interruptResume']): { accounts: Accounts; sent: string } {
  const before = engine.deps.ui(ref.topicId).chosenAccounts;
  if (!isAccountQuestion(interrupt)) return { accounts: currentAccounts(engine, ref.topicId), sent: '' };
  const bare = answerValue(value);
  if (isNoAccountAnswer(bare)) {
    engine.deps.setTopicAccounts(ref.topicId, []);
    return { accounts: { ids: [], clear: true }, sent: bare };
  }
  const chosen = chosenAccounts(bare, allOptions(interrupt));
  if (chosen.length) engine.deps.setTopicAccounts(ref.topicId, chosen);
  const ids = chosen.length ? chosen : resume?.connection_ids?.length ? resume.connection_ids : before;
  return { accounts: { ids, clear: before.length > 0 && ids.length === 0 }, sent: bare };
}

/** Answers the question of a message; true when the answer went out. */
export async function answerInterrupt(engine: ConversationEngine, messageId: string, answer: string, options: AnswerOptions = {}): Promise<boolean> {
  const trimmed = answer.trim();
  const shown = options.display || trimmed;
  const ref = engine.ref;
  const asked = engine.messages().find((m) => m.id === messageId);
  const interrupt = asked?.interrupt;
  if (!ref || !asked || !interrupt || asked.interruptState !== 'active') return false;
  if (!engine.deps.channel.isConnected()) {
    void engine.wakeRelay();
    engine.deps.notify(CHANNEL_DOWN_TITLE, CHANNEL_DOWN_BODY);
    return false;
  }
  const key = `${messageId}:${interrupt.id}`;
  if (engine.answered.has(key)) return false;
  engine.answered.add(key);
  engine.diag('answer', { id: messageId, interrupt: interrupt.id });
  const { accounts, sent } = accountsFor(engine, ref, interrupt, trimmed, asked.interruptResume);
  const value = sent || trimmed;

  const closed = withoutQuestion(asked);
  const reply = placeholder(engine, asked);
  const answerMessage: ChatMessage = { id: answerId(messageId, interrupt.id), role: 'user', content: shown, createdAt: nowIso(engine.deps.now()), persistStatus: 'saving' };
  if (options.images?.length) answerMessage.images = options.images;
  const shownAttachments = options.displayAttachments ?? options.attachments;
  if (shownAttachments?.length) answerMessage.attachments = shownAttachments;
  const a: Answering = { ref, asked, interrupt, key, answer: answerMessage, reply };

  const list = engine.listed();
  const askedAt = list.findIndex((m) => m.id === messageId);
  const before = askedAt < 0 ? list.slice() : list.slice(0, askedAt);
  const keep = closed.content || closed.tools?.length;
  if (keep) engine.write(ref, closed);
  else engine.drop(ref, messageId);
  engine.write(ref, answerMessage);
  engine.write(ref, reply);
  if (sharedChat.getState().liveReplies[ref.key]?.id === messageId) setLiveReply(ref.key, keep ? closed : undefined);

  const stored = (!keep || (await engine.save(ref, closed, { notice: false }))) && (await engine.save(ref, answerMessage, { notice: false }));
  if (!stored) {
    await rollback(engine, a);
    return false;
  }
  const resume = asked.interruptResume;
  const { deps, settings } = engine;
  const ui = deps.ui(ref.topicId);
  if (resume?.conv_id && resume.agent_id) {
    addMemberRuns(ref.key, 1);
    void engine
      .startRun({
        ref,
        replyId: reply.id,
        convId: resume.conv_id,
        options: { manageRunning: false, resumeMeta: resume, onStartFailure: () => void rollback(engine, a) },
        send: (signal) =>
          deps.channel.resumeChat(
            {
              conv_id: resume.conv_id!,
              topic_id: ref.topicId,
              interrupt_id: interrupt.id,
              answer: value,
              model: resume.model || ui.model,
              system: resume.system ?? '',
              skills: [],
              workdir: resume.workdir || ui.workdir,
              agent_id: resume.agent_id,
              user_id: deps.identity().userId,
              connection_ids: accounts.ids,
              clear_connection_ids: accounts.clear,
              meeting_run_id: resume.meeting_run_id,
              assignment_id: resume.assignment_id,
              reply_message_id: reply.id,
              reply_thread_id: ref.threadId,
              attachments: options.attachments?.map(sentAttachment),
            },
            signal,
          ),
      })
      .finally(() => addMemberRuns(ref.key, -1));
    return true;
  }
  if (settings.members.length && !isCheckpoint(interrupt)) {
    engine.drop(ref, reply.id);
    const history = groupHistory(before, settings.sessionAgentId);
    const forced = isPlanQuestion(interrupt) || isVoiceOverQuestion(interrupt);
    if (engine.memberRunner) void engine.memberRunner(engine, { memberId: asked.agentId ?? '', text: shown, history, forced });
    else void ordinaryChat(engine, ref, { input: shown, history }, accounts);
    return true;
  }
  void engine.startRun({
    ref,
    replyId: reply.id,
    convId: ref.topicId,
    options: { live: true, steerAgentId: settings.sessionAgentId, delegateStatus: true, completedContentFallback: completionText(interrupt, trimmed), onStartFailure: () => void rollback(engine, a) },
    send: async (signal) => {
      await engine.wakeRelay();
      return deps.channel.resumeChat(
        {
          conv_id: ref.topicId,
          topic_id: ref.topicId,
          interrupt_id: interrupt.id,
          answer: value,
          model: ui.model,
          system: settings.singleAgent ? '' : settings.systemPrompt ?? '',
          skills: turnSkills(engine, ref.topicId),
          workdir: ui.workdir,
          agent_id: settings.sessionAgentId,
          user_id: deps.identity().userId,
          connection_ids: accounts.ids,
          clear_connection_ids: accounts.clear,
          reply_message_id: reply.id,
          reply_thread_id: ref.threadId,
          attachments: options.attachments?.map(sentAttachment),
        },
        signal,
      );
    },
  });
  return true;
}
