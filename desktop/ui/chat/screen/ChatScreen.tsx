// One conversation: header, thread and composer, with the engine mounted for the active topic.
import { useQuery } from '@tanstack/react-query';
import { useEffect, useMemo, useState } from 'react';
import { markStale, queries } from '../../shell/api';
import { useBrandStore } from '../../shell/session';
import { agentDisplayName, useUiStore } from '../../shell/state';
import { QUILLMAR_CODE } from '../../shell/layout/tabs';
import { ArtifactPanel, artifactPanelOpen, findArtifact, useClosedArtifacts } from '../artifacts';
import { MaterialsDock } from '../materials/MaterialsDock';
import type { ChatMessage } from '../engine';
import { useConversation } from '../useConversation';
import { Composer } from '../composer/Composer';
import { StatusBar } from '../composer/StatusBar';
import { deriveEngineInputs } from '../members/engineInputs';
import { DockedQuestion, useDockedQuestion } from '../view';
import { isChannelSession, isWeChatSession, type SessionRow } from '../topics/sections';
import type { TopicRow } from '../topics/primaryTopic';
import { ChatHeader, pickerShown } from './ChatHeader';
import { EmployeeBar } from './EmployeeBar';
import { ChatThread } from './ChatThread';
import { recordList } from './records';
import { RunningIndicator, showsRunningIndicator } from './RunningIndicator';
import { ThreadStrip } from './ThreadStrip';
import { useChatTitles } from './useChatTitles';
import { usePendingDraft } from './usePendingDraft';
import { ApprovalBar } from '../group/ApprovalBar';
import { useGroupRounds } from '../group/useGroupRounds';
import { MembersButton } from '../members/MembersButton';
import { PlanSlots } from '../plan/PlanSlots';
import { SuggestionActions } from '../suggest/SuggestionActions';
import { QueueList } from '../queue/QueueList';
import { useSendQueue } from '../queue/useSendQueue';
import { useReplySuggestion } from '../suggest/useReplySuggestion';
import { composerPlaceholder, headerTitle } from './chatTitles';
import { agentSkills, useAgents, useGroupSettings, useSessionAgent, useTopicMembers } from './useChatData';

export const UNKNOWN_MEMBER_NAME = '数字员工';
export const WECHAT_VIEW_ONLY = '这里显示你在微信里和 BOSS 的对话，要继续聊请在微信里发消息。';
export const CHANNEL_VIEW_ONLY = '这里显示你在外部渠道和 BOSS 的对话，要继续聊请回到那边发消息。';

export interface ChatScreenProps {
  session: SessionRow;
  /** Every session of the device, for the employee bar. */
  sessions: SessionRow[];
  topics: TopicRow[];
  onRunningChange?(running: boolean): void;
}

export function ChatScreen({ session, sessions, topics, onRunningChange }: ChatScreenProps) {
  const topicId = useUiStore((s) => s.activeTopicId);
  const threadId = useUiStore((s) => s.activeThreadId);
  const model = useUiStore((s) => s.model);
  const brandCode = useBrandStore((s) => s.brand.code);
  const layoutVariant = useBrandStore((s) => s.brand.layoutVariant);
  const agents = useAgents();
  const { agent, known: agentKnown } = useSessionAgent(session.agent_id);
  const threads = recordList<{ id: string; title?: string }>(useQuery(queries.threads(topicId)).data, 'threads');
  const topicMembers = useTopicMembers(topicId);
  const groups = useGroupSettings();
  const [bottomRequest, setBottomRequest] = useState(0);

  const inputs = useMemo(() => {
    const derived = deriveEngineInputs({
      topicId: topicId ?? '',
      threadId: threadId ?? undefined,
      sessionId: session.id,
      sessionTitle: session.title,
      sessionAgentId: session.agent_id,
      sessionAgentSkills: agentSkills(agent),
      topicMembers,
      groups,
      agents,
      model,
    });
    return {
      ...derived,
      systemPrompt: agent?.system_prompt,
      lookupAgent(id: string) {
        void markStale('topic-members', topicId || 'none');
        const found = agents.find((candidate) => candidate.id === id);
        return { name: found?.name || UNKNOWN_MEMBER_NAME, avatar: found?.avatar };
      },
    };
  }, [topicId, threadId, session, agent, topicMembers, groups, agents, model]);

  const { conversation, view } = useConversation(inputs);
  const multi = inputs.kind !== 'single';
  useGroupRounds(conversation, multi, inputs.kind === 'meeting', topicId);
  useEffect(() => onRunningChange?.(view.isRunning), [view.isRunning, onRunningChange]);
  const topic = topics.find((t) => t.id === topicId);
  const title = headerTitle({ multi, agent, sessionTitle: session.title, topicTitle: topic?.title });
  const agentName = agent ? agentDisplayName(agent) : title;
  const beforeSend = useChatTitles({ session, topic, multi, agent }, view.messages, !!threadId);
  const sendingFromComposer = (text: string) => {
    beforeSend(text);
    setBottomRequest((n) => n + 1);
  };
  usePendingDraft({ sessionId: session.id, topicId, running: view.isRunning, agentKnown: agentKnown || multi, conversation, beforeSend: sendingFromComposer });
  const thread = threads.find((t) => t.id === threadId);
  // the send queue belongs to the studio layout of the product's own brand
  const queueOn = layoutVariant === 'studio' && brandCode === QUILLMAR_CODE;
  const queue = useSendQueue({ target: { topicId: topicId ?? undefined, sessionId: session.id }, conversation, running: view.isRunning, disabled: !topicId, messages: view.messages, enabled: queueOn });
  const suggestion = useReplySuggestion(topicId, view.messages, view.isRunning);
  const sendAction = async (text: string) => {
    if (!conversation) return false;
    sendingFromComposer(text);
    return conversation.send(text);
  };
  const supplementIdle = (message: ChatMessage, text: string) => {
    if (text.trim()) void conversation?.send(text.trim(), { supplementOf: message.id });
  };
  const viewOnly = isChannelSession(session) ? (isWeChatSession(session) ? WECHAT_VIEW_ONLY : CHANNEL_VIEW_ONLY) : '';
  const dockedQuestion = useDockedQuestion(view.messages);
  const artifact = useMemo(() => findArtifact(view.messages), [view.messages]);
  const closedArtifacts = useClosedArtifacts((state) => state.closed);
  const artifactShown = artifactPanelOpen(artifact, closedArtifacts);

  return (
    <div data-testid="chat-screen" className="flex h-full min-w-0 flex-1 flex-col bg-background text-foreground">
      {brandCode === QUILLMAR_CODE && <EmployeeBar agents={agents} sessions={sessions} />}
      <ChatHeader
        title={title}
        session={session}
        showAccounts={pickerShown(session.agent_id, agent?.role)}
        builtInBrand={brandCode === QUILLMAR_CODE}
        kind={inputs.kind}
        members={inputs.members ?? []}
        agent={agent}
        topic={topic}
        messages={view.messages}
        membersButton={
          topicId && (
            <MembersButton
              kind={inputs.kind === 'meeting' ? 'meeting' : 'group'}
              topicId={topicId}
              sessionId={session.id}
              sessionAgentId={session.agent_id}
              members={inputs.members ?? []}
              topicMemberIds={topicMembers.flatMap((m) => (m.agent_id ? [m.agent_id] : []))}
              agents={agents}
              model={model}
            />
          )
        }
      />
      {threadId && <ThreadStrip title={thread?.title} />}
      <div className="relative flex min-h-0 flex-1 flex-col">
      {artifactShown && artifact && <ArtifactPanel key={artifact.messageId} artifact={artifact} />}
      {!viewOnly && <MaterialsDock messages={view.messages} running={view.isRunning} send={(text, display) => void conversation?.send(text, { display })} />}
      <ChatThread
        conversationKey={`${session.id}:${topicId ?? ''}:${threadId ?? ''}`}
        conversation={conversation}
        agentName={multi ? '' : agentName}
        viewOnly={!!viewOnly}
        bottomRequest={bottomRequest}
        onSupplement={viewOnly ? undefined : queueOn ? queue.supplement : view.isRunning ? undefined : supplementIdle}
      />
      </div>
      {showsRunningIndicator(view.isRunning, view.messages) && <RunningIndicator name={multi ? '' : agentName} messages={view.messages} />}
      {dockedQuestion && !viewOnly && <DockedQuestion message={dockedQuestion} conversation={conversation} />}
      <SuggestionActions suggestion={suggestion} send={sendAction} />
      <PlanSlots topicId={topicId} agentId={session.agent_id} messages={view.messages} />
      <ApprovalBar approval={view.groupApproval} conversation={conversation} />
      {queueOn && !viewOnly && <QueueList queue={queue} running={view.isRunning} />}
      {viewOnly ? (
        <p data-testid="chat-view-only" className="mx-4 mb-3 rounded-lg bg-muted p-3 text-sm text-muted-foreground">
          {viewOnly}
        </p>
      ) : dockedQuestion ? null : (
        <Composer
          draftKey={session.id}
          conversation={conversation}
          running={view.isRunning}
          disabled={!topicId}
          placeholder={composerPlaceholder(brandCode === QUILLMAR_CODE, agent, agents.length)}
          agent={agent ? { id: agent.id, role: agent.role, skills: agentSkills(agent) } : undefined}
          onSent={sendingFromComposer}
          suggestion={suggestion?.suggestion}
          queue={queueOn ? queue : undefined}
          studio={layoutVariant === 'studio'}
        />
      )}
      {!viewOnly && <StatusBar running={view.isRunning} topicId={topicId} messages={view.messages} />}
    </div>
  );
}
