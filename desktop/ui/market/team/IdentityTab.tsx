// The identity tab of the skill manager: who the agent is.
import type { ReactNode } from 'react';
import { fieldClass } from '../ui/buttons';

export interface IdentityTabProps {
  mode: 'create' | 'agent';
  loading: boolean;
  agent: { id: string; name?: string } | null;
  sessionId: string | null;
  onDraftName(name: string): void;
  /** Create mode's save and cancel. */
  footer: ReactNode;
}

export function IdentityTab({ mode, loading, agent, onDraftName, footer }: IdentityTabProps) {
  if (mode === 'agent' && (loading || !agent)) return <p className="text-sm text-muted-foreground">正在加载助理资料...</p>;
  return (
    <div className="flex flex-col gap-3" data-testid="agent-identity">
      <label className="flex flex-col gap-1 text-sm">
        名称
        <input className={fieldClass} defaultValue={agent?.name ?? ''} onChange={(event) => onDraftName(event.target.value)} />
      </label>
      {mode === 'create' && footer}
    </div>
  );
}
