// Sending a user turn: questions it answers, expiring open questions, the stored user message,
// slash commands, and the route of the run.
import { nowIso } from './time';
import { runSlashCommand } from './commands/slash';
import {
  isAccountQuestion,
  isContinuationReply,
  isPlanQuestion,
  isVoiceOverQuestion,
  MATERIAL_UPLOADED,
  offersPrerequisiteRetry,
  PLAN_CONFIRM,
  PLAN_CONFIRM_ANSWER,
} from './commands/shortVideo';
import { PREREQUISITE_RETRY_VALUE } from '../../shell/questions';
import { answerInterrupt } from './answer';
import { ordinaryChat, productImageRun, type TurnContent } from './chatTurn';
import type { ConvRef } from './conversation';
import type { ConversationEngine } from './engine';
import { groupHistory, HANDOFF_NOTICE, plainHistory } from './historyPayload';
import { handedOver, routeTurn } from './routing';
import { noteOrigin } from './stores';
import { ATTACHMENT_ONLY_INPUT } from './texts';
import type { AttachmentRef, ChatMessage } from './types';

export interface SendOptions {
  images?: string[];
  attachments?: AttachmentRef[];
  fileContexts?: unknown[];
  supplementOf?: string;
  display?: string;
}

const latestQuestion = (messages: ChatMessage[]) => [...messages].reverse().find((m) => m.role === 'assistant' && m.interrupt);

function freeTextQuestion(engine: ConversationEngine, messages: ChatMessage[]): { message: ChatMessage; question: string } | undefined {
  const memberIds = engine.settings.members.map((m) => m.id);
  const speaker = [...messages].reverse().find((m) => m.role === 'assistant' && m.kind !== HANDOFF_NOTICE);
  if (!speaker?.agentId || !memberIds.includes(speaker.agentId)) return undefined;
  const { interrupt } = speaker;
  if (!interrupt || speaker.interruptState !== 'active' || speaker.pending || interrupt.questions?.length !== 1) return undefined;
  const q = interrupt.questions[0];
  const freeText = !q.options?.length || q.allow_other !== false;
  return freeText && q.question ? { message: speaker, question: q.question } : undefined;
}

/**
 * Sends a turn; true when it went out (or was answered by the page itself). A second turn while one
 * is being stored is refused at once, as one while a reply streams.
 */
export async function send(engine: ConversationEngine, text: string, options: SendOptions = {}): Promise<boolean> {
  if (engine.turnInFlight) return false;
  engine.turnInFlight = true;
  try {
    return await sendTurn(engine, text, options);
  } finally {
    engine.turnInFlight = false;
  }
}

async function sendTurn(engine: ConversationEngine, text: string, options: SendOptions): Promise<boolean> {
  const trimmed = text.trim();
  const hasAttachments = !!(options.images?.length || options.attachments?.length || options.fileContexts?.length);
  const ref = engine.ref;
  if ((!trimmed && !hasAttachments) || !ref || engine.view.getState().isRunning) return false;
  const messages = engine.messages();
  const latest = latestQuestion(messages);
  const open = latest?.interruptState === 'active' ? latest : undefined;
  if (!hasAttachments) {
    if (trimmed === PLAN_CONFIRM && open && isPlanQuestion(open.interrupt)) return answerInterrupt(engine, open.id, PLAN_CONFIRM_ANSWER, { display: trimmed });
    if (isContinuationReply(trimmed) && open && (isPlanQuestion(open.interrupt) || isVoiceOverQuestion(open.interrupt) || isAccountQuestion(open.interrupt))) return false;
  }
  if (hasAttachments && open && offersPrerequisiteRetry(open.interrupt)) {
    const question = open.interrupt!.questions?.find((q) => q.options?.some((o) => o.value === PREREQUISITE_RETRY_VALUE))?.question ?? '';
    return answerInterrupt(engine, open.id, `- ${question}：${PREREQUISITE_RETRY_VALUE}`, { display: trimmed || MATERIAL_UPLOADED, images: options.images, attachments: options.attachments });
  }
  if (engine.settings.meeting && !hasAttachments) {
    const free = freeTextQuestion(engine, messages);
    if (free) return answerInterrupt(engine, free.message.id, `- ${free.question}：${trimmed}`, { display: trimmed });
  }
  await engine.expireOpenQuestions(ref, true);
  const before = engine.listed().filter((m) => !m.pending);
  const user: ChatMessage = { id: engine.deps.newId(), role: 'user', content: options.display || trimmed, createdAt: nowIso(engine.deps.now()), persistStatus: 'saving' };
  if (options.images?.length) user.images = options.images;
  if (options.attachments?.length) user.attachments = options.attachments;
  if (options.supplementOf) user.supplementOf = options.supplementOf;
  noteOrigin(user.id, ref.scope);
  engine.write(ref, user);
  if (!(await engine.save(ref, user)) || !engine.stillCurrent(ref.identity)) return false;
  const turn: TurnContent = { input: trimmed || ATTACHMENT_ONLY_INPUT, images: options.images, attachments: options.attachments, fileContexts: options.fileContexts, history: [] };
  if (!hasAttachments) {
    const reply = await runSlashCommand(trimmed, engine.deps.api.runTool);
    if (reply !== undefined) return appendCommandReply(engine, ref, reply);
  }
  void routeRun(engine, ref, before, turn);
  return true;
}

async function appendCommandReply(engine: ConversationEngine, ref: ConvRef, content: string): Promise<boolean> {
  if (!engine.stillCurrent(ref.identity)) return false;
  const reply: ChatMessage = { id: engine.deps.newId(), role: 'assistant', content, createdAt: nowIso(engine.deps.now()) };
  engine.write(ref, reply);
  await engine.save(ref, reply);
  return true;
}

/** Starts the run of a turn whose user message is stored; `before` is the list before it. */
export function routeRun(engine: ConversationEngine, ref: ConvRef, before: ChatMessage[], turn: TurnContent): Promise<boolean> {
  const { members, sessionAgentId } = engine.settings;
  if (!members.length) return ordinaryChat(engine, ref, { ...turn, history: plainHistory(before) });
  if (turn.images?.length) {
    const waiting = [...before].reverse().find((m) => m.productImageUploadResume);
    if (waiting) return productImageRun(engine, ref, waiting, waiting.productImageUploadResume!, { ...turn, history: [] });
  }
  const route = routeTurn(before, members.map((m) => m.id));
  // a group the page orchestrates takes every turn, except one a member handed back to the supervisor
  const orchestrated = !engine.settings.meeting && engine.settings.orchestration?.enabled !== false && !handedOver(before);
  const runner = engine.memberRunner;
  if (runner && (route.kind === 'member' || orchestrated)) {
    const memberId = route.kind === 'member' ? route.memberId : '';
    const request = { memberId, text: turn.input, history: groupHistory(before, memberId || sessionAgentId), images: turn.images, attachments: turn.attachments, fileContexts: turn.fileContexts };
    return runner(engine, request).then((outcome) => (outcome === 'ordinary' ? ordinaryChat(engine, ref, { ...turn, history: groupHistory(before, sessionAgentId) }) : false));
  }
  return ordinaryChat(engine, ref, { ...turn, history: groupHistory(before, sessionAgentId) });
}
