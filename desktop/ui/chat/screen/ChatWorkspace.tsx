// The chat tab: the conversation of the active session and, beside it, the topic panel.
import { useEffect, useState } from 'react';
import { useUiStore } from '../../shell/state';
import { TopicPanel } from '../topics/TopicPanel';
import { listedSessions } from '../topics/sections';
import { useTopicSelection } from '../topics/useTopicSelection';
import { Lightbox } from '../../shared/lightbox';
import { renderCard } from '../cards';
import { CardRendererProvider, ToolDetailPanel, useToolDetail } from '../view';
import { ChatScreen } from './ChatScreen';
import { useGroupSettings, useSessions } from './useChatData';

function NoAgents() {
  return (
    <div data-testid="chat-no-agents" className="flex h-full flex-col items-center justify-center gap-3 text-center">
      <p className="text-lg font-semibold">还没有助理</p>
      <p className="text-sm text-muted-foreground">创建一个助理，开始和它协作。</p>
      <button type="button" onClick={() => useUiStore.getState().setTab('home')} className="rounded-md bg-primary px-4 py-1.5 text-sm text-primary-foreground">
        创建助理
      </button>
    </div>
  );
}

export default function ChatWorkspace() {
  const { sessions, loaded } = useSessions();
  const activeSessionId = useUiStore((s) => s.activeSessionId);
  const activeAgentId = useUiStore((s) => s.activeAgentId);
  const panelOpen = useUiStore((s) => s.topicPanelOpen);
  const groups = useGroupSettings();
  const session = sessions.find((s) => s.id === activeSessionId);
  const topics = useTopicSelection(session);
  const [running, setRunning] = useState(false);
  const topicId = useUiStore((s) => s.activeTopicId);
  const threadId = useUiStore((s) => s.activeThreadId);
  // a tool's details belong to the conversation they came from
  useEffect(() => useToolDetail.getState().close(), [activeSessionId, topicId, threadId]);

  // no active session: the first of the list; the active agent follows the session
  useEffect(() => {
    const store = useUiStore.getState();
    if (!activeSessionId && sessions[0]) store.activateChatTarget(sessions[0].agent_id ?? null, sessions[0].id);
    else if (session?.agent_id && session.agent_id !== activeAgentId) store.setActiveAgent(session.agent_id);
  }, [activeSessionId, activeAgentId, session, sessions]);

  if (loaded && sessions.length === 0) return <NoAgents />;
  if (!session) return null;
  const agentId = session.agent_id ?? activeAgentId ?? '';
  const isGroup = (id: string) => Array.isArray(groups[id]?.members) && (groups[id]!.members as unknown[]).length > 0;
  const showPanel = panelOpen && !!agentId && !isGroup(session.id);

  return (
    <div data-testid="chat-workspace" className="flex h-full min-h-0">
      <CardRendererProvider value={renderCard}>
        <ChatScreen session={session} sessions={sessions} topics={topics} onRunningChange={setRunning} />
      </CardRendererProvider>
      <ToolDetailPanel />
      <Lightbox />
      {showPanel && <TopicPanel sessions={listedSessions(sessions, agentId, isGroup)} agentId={agentId} running={running} />}
    </div>
  );
}
