// Keeps an active topic for the active session: the current one while it belongs to the session,
// else the session's first, else a newly created primary topic.
import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useRef } from 'react';
import { queries } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { primaryTopic, topicList, type TopicRow } from './primaryTopic';

export function useTopicSelection(session: { id: string; title?: string } | undefined): TopicRow[] {
  const topicsQuery = useQuery(queries.topics(session?.id));
  const topics = useMemo(() => topicList(topicsQuery.data), [topicsQuery.data]);
  // the topic just created stays active while the list catches up with it
  const created = useRef<string | null>(null);
  const activeTopicId = useUiStore((s) => s.activeTopicId);
  const ready = !!session && topicsQuery.isSuccess && !topicsQuery.isFetching;

  useEffect(() => {
    if (!ready || !session) return;
    if (activeTopicId && (activeTopicId === created.current || topics.some((topic) => topic.id === activeTopicId))) return;
    const { setActiveTopic } = useUiStore.getState();
    if (topics.length > 0) return setActiveTopic(topics[0].id);
    if (activeTopicId) setActiveTopic(null);
    primaryTopic(session, topics)
      .then((topic) => {
        const state = useUiStore.getState();
        if (state.activeSessionId !== session.id || state.activeTopicId) return;
        created.current = topic.id;
        state.setActiveTopic(topic.id);
      })
      .catch(() => {}); // the next selection tries again
  }, [ready, session, activeTopicId, topics]);

  return topics;
}
