// What a message shows, worked out from its record in a fixed order: reasoning, a written-out
// question form, balance notices, trailing questions, service errors, answered questions.
import { splitBalanceNotice, mapErrorText } from '../../shell/errors';
import {
  detectTrailingQuestions,
  extractAskUser,
  readAnswers,
  type AnsweredQuestion,
  type NormalizedQuestion,
} from '../../shell/questions';
import { questionSummary } from '../engine/questionSummary';
import type { ChatMessage } from '../engine/types';

export interface ThinkSplit {
  body: string;
  thinkText: string;
  /** An open tag without its close: the model is still thinking. */
  open: boolean;
}

const OPEN = '<think>';
const CLOSE = '</think>';

export function splitThink(content: string): ThinkSplit {
  const start = content.indexOf(OPEN);
  if (start < 0) return { body: content, thinkText: '', open: false };
  const end = content.indexOf(CLOSE, start + OPEN.length);
  if (end < 0) return { body: content.slice(0, start), thinkText: content.slice(start + OPEN.length), open: true };
  return {
    body: content.slice(0, start) + content.slice(end + CLOSE.length),
    thinkText: content.slice(start + OPEN.length, end),
    open: false,
  };
}

// Only a body that is itself an error report is mapped; ordinary replies that mention a
// failure word stay as written.
const SERVICE_ERROR = /^(⚠️|Server端响应报错|\d{3}(?!\d))/;

export function mapServiceError(body: string): string {
  const text = body.trim();
  if (!SERVICE_ERROR.test(text) || /\n\s*\n/.test(text)) return body;
  const warned = text.startsWith('⚠️');
  const mapped = mapErrorText(warned ? text.slice('⚠️'.length) : text);
  if (!mapped) return body;
  return warned ? `⚠️ ${mapped}` : mapped;
}

export interface PreparedBody {
  reasoning: string;
  thinking: boolean;
  body: string;
  showBody: boolean;
  askQuestions: NormalizedQuestion[] | null;
  balanceNotice: boolean;
  noticeDetails: string;
  questionSection: string;
  answered: AnsweredQuestion[] | null;
}

export function prepareBody(message: ChatMessage): PreparedBody {
  const assistant = message.role === 'assistant';
  const finishedAssistant = assistant && !message.pending;
  const think = splitThink(message.content ?? '');
  let body = think.body;

  let askQuestions: NormalizedQuestion[] | null = null;
  if (finishedAssistant) {
    const ask = extractAskUser(body);
    if (ask) {
      askQuestions = ask.questions;
      body = ask.text;
    }
  }

  const notice = splitBalanceNotice(body);
  body = notice.body;

  let questionSection = '';
  if (finishedAssistant) {
    const trailing = detectTrailingQuestions(body);
    if (trailing) {
      body = trailing.body;
      questionSection = trailing.questions;
    }
  }

  if (assistant) body = mapServiceError(body);
  const answered = message.role === 'user' ? readAnswers(body) : null;
  const summary = message.interrupt ? questionSummary(message.interrupt).trim() : null;
  const showBody = body.trim() !== '' && body.trim() !== summary;

  return {
    reasoning: message.reasoning?.trim() ? message.reasoning : think.thinkText,
    thinking: think.open || (Boolean(message.pending) && body.trim() === ''),
    body,
    showBody,
    askQuestions,
    balanceNotice: notice.notice,
    noticeDetails: notice.details,
    questionSection,
    answered,
  };
}
