// The suggested next message and quick actions of the latest finished reply: asked once per reply,
// the suggestion shown after 3 s, the actions until one is sent or the reply is ended.
import { useEffect, useRef, useState } from 'react';
import { api } from '../../shell/api';
import type { ChatMessage } from '../engine';
import { endReply, isEndedReply, readSuggestion, suggestionEligible, type Suggestion } from './eligibility';
import { SUGGESTION_DELAY_MS } from './texts';

export interface ReplySuggestion {
  replyId: string;
  /** Shown in the empty composer once the delay passed. */
  suggestion: string;
  actions: Suggestion['actions'];
  ended: boolean;
  end(): void;
}

const asked = new Set<string>();

export function useReplySuggestion(topicId: string | null, messages: readonly ChatMessage[], running: boolean): ReplySuggestion | undefined {
  const reply = topicId ? suggestionEligible(messages, running) : undefined;
  const replyId = reply?.id;
  const [answer, setAnswer] = useState<{ replyId: string; value: Suggestion }>();
  const [shownFor, setShownFor] = useState<string>();
  const [endedFor, setEndedFor] = useState<string>();
  const live = useRef(true);
  useEffect(() => () => void (live.current = false), []);

  useEffect(() => {
    if (!replyId || !topicId || isEndedReply(topicId, replyId) || asked.has(replyId)) return;
    asked.add(replyId);
    api.suggestReply(topicId).then(
      (raw) => live.current && setAnswer({ replyId, value: readSuggestion(raw) }),
      () => {},
    );
  }, [replyId, topicId]);

  useEffect(() => {
    if (!replyId) return;
    const timer = setTimeout(() => setShownFor(replyId), SUGGESTION_DELAY_MS);
    return () => clearTimeout(timer);
  }, [replyId]);

  if (!replyId || !topicId) return undefined;
  const ended = endedFor === replyId || isEndedReply(topicId, replyId);
  const value = answer?.replyId === replyId ? answer.value : { suggestion: '', actions: [] };
  return {
    replyId,
    suggestion: !ended && shownFor === replyId ? value.suggestion : '',
    actions: ended ? [] : value.actions,
    ended,
    end: () => {
      endReply(topicId, replyId);
      setEndedFor(replyId);
    },
  };
}
