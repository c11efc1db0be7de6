// The "群组成员" button of a multi-agent conversation and the panel it opens.
import { useState } from 'react';
import { useUiStore } from '../../shell/state';
import { MEMBERS_BUTTON } from './texts';
import { MembersPanel, type MembersPanelProps } from './MembersPanel';

export function MembersButton(props: Omit<MembersPanelProps, 'onClose' | 'onEdit'>) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" data-testid="members-button" onClick={() => setOpen(true)} className="rounded-md border border-border px-2 py-0.5 text-xs text-muted-foreground hover:text-foreground">
        {MEMBERS_BUTTON}
      </button>
      {open && (
        <MembersPanel
          {...props}
          onClose={() => setOpen(false)}
          onEdit={(agentId) => {
            // the agent's settings open in the agent manager
            setOpen(false);
            useUiStore.getState().setSkillManagerOpen(true, agentId);
          }}
        />
      )}
    </>
  );
}
