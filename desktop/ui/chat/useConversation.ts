// The React side of a conversation engine. The engine is made in an effect and disposed in its
// cleanup, so a doubled mount (StrictMode) leaves no subscription or claim behind.
import { useEffect, useState, useSyncExternalStore } from 'react';
import type { Conversation, EngineInputs, EngineView } from './engine';
import { createPageConversation } from './pageEngine';

const EMPTY_VIEW: EngineView = { messages: [], isRunning: false, historyLoading: true, historyFailed: false, groupApproval: undefined };
const noSubscription = () => () => {};
const emptyView = () => EMPTY_VIEW;

export function useConversation(inputs: EngineInputs): { conversation: Conversation | null; view: EngineView } {
  const [conversation, setConversation] = useState<Conversation | null>(null);
  useEffect(() => {
    const created = createPageConversation();
    setConversation(created);
    return () => created.dispose();
  }, []);
  useEffect(() => {
    conversation?.setInputs(inputs);
  });
  const view = useSyncExternalStore(conversation?.view.subscribe ?? noSubscription, conversation?.view.getState ?? emptyView);
  return { conversation, view };
}
