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

/** The reply whose question the docked card shows: the latest open one not closed by the user. */
export function useDockedQuestion(messages: ChatMessage[]): ChatMessage | null {
  const dismissed = useStore(sharedChat, (state) => state.dismissed);
  const docked = useDockedQuestions();
  const message = [...messages].reverse().find((entry) => entry.role === 'assistant' && entry.interrupt && !entry.pending);
  if (!docked || !message?.interrupt || message.interruptState !== 'active') return null;
  return dismissed[draftKeyOf(message, message.interrupt)] ? null : message;
}

/** The docked card for the chat screen's question slot; the screen hides its composer while it shows. */
export function DockedQuestion({ message, conversation }: { message: ChatMessage; conversation: Conversation | null }) {
  const interrupt = message.interrupt;
  if (!interrupt) return null;
  const key = draftKeyOf(message, interrupt);
  return (
    <div className="mx-4 mb-3">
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
    </div>
  );
}
