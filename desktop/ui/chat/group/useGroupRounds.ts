// Gives a multi-agent conversation's engine the page's group round runner.
import { useEffect } from 'react';
import { api } from '../../shell/api';
import type { Conversation } from '../engine';
import { createGroupRunner } from './groupRunner';

const runner = createGroupRunner((body, signal) => api.groupDecide(body, signal));

export function useGroupRounds(conversation: Conversation | null, multi: boolean): void {
  useEffect(() => {
    if (!conversation) return;
    conversation.setMemberRunner(multi ? runner : undefined);
    return () => conversation.setMemberRunner(undefined);
  }, [conversation, multi]);
}
