// The skill manager's identity tab: the agent editor with its save, or create mode's draft.
import { useState, type ReactNode } from 'react';
import { api, markStale } from '../../shell/api';
import { dialogs } from '../../shell/state';
import { errorText } from '../errorText';
import { primaryButton } from '../ui/buttons';
import { AgentEditor } from './AgentEditor';
import { agentBody, type AgentDraft } from './agentDraft';

export interface IdentityTabProps {
  mode: 'create' | 'agent';
  agentId: string | null;
  sessionId: string | null;
  draft: AgentDraft | null;
  onDraft(draft: AgentDraft): void;
  onClose(): void;
  /** Create mode's save and cancel. */
  footer: ReactNode;
}

export function IdentityTab({ mode, agentId, sessionId, draft, onDraft, onClose, footer }: IdentityTabProps) {
  const [busy, setBusy] = useState(false);
  if (!draft) return <p className="text-sm text-muted-foreground">正在加载助理资料...</p>;
  const save = async () => {
    if (!agentId) return;
    setBusy(true);
    try {
      await api.updateAgent(agentId, agentBody(draft));
      if (sessionId && draft.name.trim()) await api.updateSession(sessionId, { title: draft.name.trim() });
      await Promise.all([markStale('agents'), markStale('agent', agentId), markStale('sessions')]);
      onClose();
    } catch (error) {
      await dialogs.alert('保存失败', errorText(error));
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <AgentEditor draft={draft} onChange={onDraft} />
      {mode === 'create' ? (
        footer
      ) : (
        <div className="flex justify-end">
          <button type="button" className={primaryButton} disabled={busy} onClick={() => void save()}>
            {busy ? '保存中...' : '保存'}
          </button>
        </div>
      )}
    </div>
  );
}
