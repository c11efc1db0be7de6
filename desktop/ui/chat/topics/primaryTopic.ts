// The topic a session opens on: the wanted one, else its first, else a new one named after the session.
import { api, markStale } from '../../shell/api';

export interface TopicRow {
  id: string;
  session_id?: string;
  title?: string;
}

export const NEW_TOPIC_TITLE = '新对话';

export function topicList(value: unknown): TopicRow[] {
  const list = Array.isArray(value) ? value : (value as { topics?: unknown } | null)?.topics;
  return Array.isArray(list) ? list.filter((t): t is TopicRow => typeof t?.id === 'string' && t.id !== '') : [];
}

export function chooseTopic(topics: TopicRow[], wanted?: string | null): TopicRow | undefined {
  return topics.find((topic) => topic.id === wanted) ?? topics[0];
}

const creating = new Map<string, Promise<TopicRow>>();

/** One creation at a time per session: a second caller shares the first one's answer. */
function createPrimary(session: { id: string; title?: string }): Promise<TopicRow> {
  const running = creating.get(session.id);
  if (running) return running;
  const created = (async () => {
    const reply = (await api.createTopic({ session_id: session.id, title: session.title || NEW_TOPIC_TITLE })) as TopicRow | { topic?: TopicRow };
    void markStale('topics');
    const topic = 'topic' in reply && reply.topic ? reply.topic : (reply as TopicRow);
    if (!topic?.id) throw new Error('话题创建失败');
    return topic;
  })().finally(() => creating.delete(session.id));
  creating.set(session.id, created);
  return created;
}

export async function primaryTopic(session: { id: string; title?: string }, known?: TopicRow[], wanted?: string | null): Promise<TopicRow> {
  const topics = known ?? topicList(await api.listTopics(session.id));
  return chooseTopic(topics, wanted) ?? createPrimary(session);
}
