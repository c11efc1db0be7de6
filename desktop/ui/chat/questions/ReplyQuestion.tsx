// The question of a finished reply where the reply shows it: the form itself, or for the docked
// card only a marker.
import { useStore } from 'zustand';
import { dismissQuestion, isAccountQuestion, restoreQuestion, sharedChat, type ChatMessage, type Conversation, type Interrupt } from '../engine';
import { useDockedQuestions } from './ownBrand';
import { QuestionForm } from './QuestionForm';
import { FORM_TEXT } from './texts';

export const draftKeyOf = (message: ChatMessage, interrupt: Interrupt) => `${message.id}:${interrupt.id}`;

const askStepRunning = (message: ChatMessage) => (message.tools ?? []).some((step) => step.name === 'ask_user' && step.status === 'running');

export function ReplyQuestion({ message, conversation }: { message: ChatMessage; conversation: Conversation | null }) {
  const interrupt = message.interrupt;
  const key = interrupt ? draftKeyOf(message, interrupt) : '';
  const dismissed = useStore(sharedChat, (state) => Boolean(state.dismissed[key]));
  const docked = useDockedQuestions();
  if (!interrupt || message.pending) return null;
  const state = message.interruptState ?? 'expired';
  if (docked && state === 'active') {
    if (dismissed)
      return (
        <button type="button" className="my-1 text-xs text-amber-700 underline dark:text-amber-300" onClick={() => restoreQuestion(message.id, interrupt.id)}>
          {FORM_TEXT.collapsedMarker}
        </button>
      );
    return askStepRunning(message) ? null : <div className="my-1 text-xs text-amber-700 dark:text-amber-300">{FORM_TEXT.waitingMarker}</div>;
  }
  return (
    <QuestionForm
      key={key}
      interrupt={interrupt}
      state={state}
      draftKey={key}
      variant="inline"
      accountQuestion={isAccountQuestion(interrupt)}
      onSubmit={({ answer, display }) => void conversation?.answerInterrupt(message.id, answer, { display })}
    />
  );
}

/** The docked card for the chat screen's question slot: the latest open question not closed by the user. */
export function DockedQuestion({ messages, conversation }: { messages: ChatMessage[]; conversation: Conversation | null }) {
  const dismissed = useStore(sharedChat, (state) => state.dismissed);
  const docked = useDockedQuestions();
  const message = [...messages].reverse().find((entry) => entry.role === 'assistant' && entry.interrupt && !entry.pending);
  const interrupt = message?.interrupt;
  if (!docked || !message || !interrupt || message.interruptState !== 'active') return null;
  const key = draftKeyOf(message, interrupt);
  if (dismissed[key]) return null;
  return (
    <QuestionForm
      key={key}
      interrupt={interrupt}
      state="active"
      draftKey={key}
      variant="docked"
      accountQuestion={isAccountQuestion(interrupt)}
      onSubmit={({ answer, display }) => void conversation?.answerInterrupt(message.id, answer, { display })}
      onClose={() => dismissQuestion(message.id, interrupt.id)}
    />
  );
}
