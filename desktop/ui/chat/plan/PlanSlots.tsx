// Where the plan shows in the chat screen: the card above the composer, or the chip once docked,
// and the hint bar while a card exists.
import { changes } from '../../shell/api';
import { DEFAULT_FALLBACK_TEXT, failureText } from '../../shell/errors';
import { notices, UNTITLED_TOPIC, useUiStore } from '../../shell/state';
import type { ChatMessage } from '../engine';
import { HintBar } from './HintBar';
import { PlanCardView } from './PlanCard';
import { PlanChip } from './PlanChip';
import { usePlanCard } from './usePlanCard';

/** A fresh conversation with the same agent, for matters outside the plan. */
async function newConversation(agentId: string): Promise<void> {
  try {
    const reply = (await changes.createSession({ agent_id: agentId, title: UNTITLED_TOPIC })) as { id?: unknown; session?: { id?: unknown } } | null;
    const id = reply?.id ?? reply?.session?.id;
    if (typeof id === 'string' || typeof id === 'number') useUiStore.getState().setActiveSession(String(id));
  } catch (error) {
    notices.error(failureText(error, DEFAULT_FALLBACK_TEXT));
  }
}

export function PlanSlots({ topicId, agentId, messages }: { topicId: string | null; agentId?: string; messages: readonly ChatMessage[] }) {
  const plan = usePlanCard(topicId, messages);
  const onNewConversation = agentId ? () => void newConversation(agentId) : undefined;
  if (!plan || !topicId) return null;
  return (
    <>
      {plan.docked ? (
        <div className="mx-4 flex justify-end">
          <PlanChip card={plan.card} />
        </div>
      ) : (
        <PlanCardView card={plan.card} className="mx-4 mb-2 max-h-[45vh] overflow-y-auto" />
      )}
      <HintBar key={topicId} topicId={topicId} onNewConversation={onNewConversation} />
    </>
  );
}
