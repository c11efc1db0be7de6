// Gives a multi-agent conversation's engine the page's group round runner, and follows a
// meeting's device-started member runs.
import { useEffect } from 'react';
import { api } from '../../shell/api';
import type { Conversation } from '../engine';
import { createGroupRunner } from './groupRunner';
import { followMeetingRuns } from './meetingFollower';

const runner = createGroupRunner((body, signal) => api.groupDecide(body, signal));

export function useGroupRounds(conversation: Conversation | null, multi: boolean, meeting: boolean, topicId: string | null): void {
  useEffect(() => {
    if (!conversation) return;
    conversation.setMemberRunner(multi ? runner : undefined);
    return () => conversation.setMemberRunner(undefined);
  }, [conversation, multi]);

  // a meeting's member runs are started by the device; the page follows them
  useEffect(() => {
    if (!conversation || !meeting || !topicId) return;
    return followMeetingRuns(conversation.engine);
  }, [conversation, meeting, topicId]);
}
