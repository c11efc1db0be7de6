// The React side of a conversation engine. The engine is made in an effect and disposed in its
// cleanup, so a doubled mount (StrictMode) leaves no subscription or claim behind.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { Conversation, EngineInputs, EngineView } from './engine';
import { oncePerFrame } from './frameThrottle';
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
  const subscribe = useMemo(() => (conversation ? oncePerFrame(conversation.view.subscribe) : noSubscription), [conversation]);
  const view = useSyncExternalStore(subscribe, conversation?.view.getState ?? emptyView);
  return { conversation, view };
}
