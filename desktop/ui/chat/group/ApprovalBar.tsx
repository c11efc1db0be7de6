// The supervisor asks before a member executes a task.
import type { Conversation, EngineView } from '../engine';
import { APPROVE, REFUSE, approvalText } from './texts';

export function ApprovalBar({ approval, conversation }: { approval: EngineView['groupApproval']; conversation: Conversation | null }) {
  if (!approval || !conversation) return null;
  return (
    <div data-testid="group-approval" role="alertdialog" className="mx-4 mb-2 flex items-center gap-2 rounded-lg border border-amber-400/60 bg-amber-50 p-2 text-sm text-amber-950 dark:bg-amber-950/40 dark:text-amber-100">
      <span className="min-w-0 flex-1">{approvalText(approval.memberName, approval.instruction)}</span>
      <button type="button" onClick={() => conversation.resolveGroupApproval(true)} className="rounded-md bg-primary px-3 py-1 text-primary-foreground">
        {APPROVE}
      </button>
      <button type="button" onClick={() => conversation.resolveGroupApproval(false)} className="rounded-md border border-border px-3 py-1">
        {REFUSE}
      </button>
    </div>
  );
}
