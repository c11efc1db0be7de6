// The React side of a conversation engine. The engine is made in an effect and disposed in its
// cleanup, so a doubled mount (StrictMode) leaves no subscription or claim behind.
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import type { Conversation, EngineInputs, EngineView } from './engine';
import { oncePerFrame } from './frameThrottle';
import { createPageConversation } from './pageEngine';
import { screenSubscription } from './screenView';

const EMPTY_VIEW: EngineView = { messages: [], isRunning: false, historyLoading: true, historyFailed: false, groupApproval: undefined };
const noSubscription = () => () => {};
const emptyView = () => EMPTY_VIEW;

/** The engine and the view the screen around the thread draws: a streamed reply's text reaches it only now and then. */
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
  const subscribe = useMemo(() => (conversation ? screenSubscription(conversation.view.subscribe, conversation.view.getState) : noSubscription), [conversation]);
  const view = useSyncExternalStore(subscribe, conversation?.view.getState ?? emptyView);
  return { conversation, view };
}

/** The view at most once per animation frame, for the thread that draws the streamed reply. */
export function useLiveView(conversation: Conversation | null): EngineView {
  const subscribe = useMemo(() => (conversation ? oncePerFrame(conversation.view.subscribe) : noSubscription), [conversation]);
  return useSyncExternalStore(subscribe, conversation?.view.getState ?? emptyView);
}
