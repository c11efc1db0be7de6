// The bar above a conversation: avatar and title, the WeChat and member chips, the workbench,
// the account picker, assistant management and the topic panel toggle.
import { ChevronLeft, PanelRight, UserCog } from 'lucide-react';
import type { ReactNode } from 'react';
import { dialogs, useUiStore } from '../../shell/state';
import type { ChatMessage, Member } from '../engine';
import { isWeChatSession, type SessionRow } from '../topics/sections';
import { AccountPicker } from './AccountPicker';
import { ASSISTANT_MANAGEMENT, openAssistantManagement } from './assistantManagement';
import { HeaderAvatar } from './HeaderAvatar';
import { MembersChip } from './MembersChip';
import { WorkbenchButton } from './WorkbenchButton';

export const WECHAT_CHAT_TITLE = '微信对话';
export const BACK_TO_EMPLOYEES = '返回数字员工';

/** The account picker is left out for the supervisor and the copywriter. */
export const pickerShown = (agentId: string | undefined, role: string | undefined) => role !== 'master' && agentId !== 'ops-copywriter';

export interface ChatHeaderProps {
  title: string;
  session: SessionRow;
  showAccounts: boolean;
  builtInBrand: boolean;
  kind: 'meeting' | 'group' | 'single';
  members: Member[];
  agent?: { role?: string; avatar?: string };
  topic?: { id: string; title?: string };
  messages: ChatMessage[];
  /** the "群组成员" button of a multi conversation, beside its chip */
  membersButton?: ReactNode;
  onBack?: () => void;
}

async function manage(session: SessionRow) {
  try {
    await openAssistantManagement(session);
  } catch (error) {
    await dialogs.alert(`${ASSISTANT_MANAGEMENT}失败`, error instanceof Error ? error.message : String(error));
  }
}

const ICON_BUTTON = 'rounded-md p-1.5 text-muted-foreground hover:bg-muted';

export function ChatHeader({ title, session, showAccounts, builtInBrand, kind, members, agent, topic, messages, membersButton, onBack }: ChatHeaderProps) {
  const panelOpen = useUiStore((s) => s.topicPanelOpen);
  const panelLabel = panelOpen ? '收起话题面板' : '展开话题面板';
  const multi = kind !== 'single';
  return (
    <header className="flex h-12 shrink-0 items-center gap-3 border-b border-border px-4">
      {builtInBrand && (
        <button type="button" title={BACK_TO_EMPLOYEES} aria-label={BACK_TO_EMPLOYEES} onClick={onBack ?? (() => useUiStore.getState().setTab('agents'))} className={ICON_BUTTON}>
          <ChevronLeft className="h-4 w-4" />
        </button>
      )}
      <HeaderAvatar multi={multi} members={members} role={agent?.role} avatar={agent?.avatar} />
      <h2 data-testid="chat-title" className="truncate text-sm font-semibold">
        {title}
      </h2>
      {isWeChatSession(session) && (
        <span className="rounded-full bg-green-600/15 px-2 py-0.5 text-xs text-green-700 dark:text-green-400">{session.title || WECHAT_CHAT_TITLE}</span>
      )}
      {multi && <MembersChip meeting={kind === 'meeting'} members={members} />}
      {multi && membersButton}
      <div className="ml-auto flex items-center gap-2">
        {!multi && session.agent_id && <WorkbenchButton agentId={session.agent_id} topic={topic} messages={messages} />}
        {showAccounts && <AccountPicker />}
        {!multi && (
          <button type="button" data-testid="chat-manage-agent" title={ASSISTANT_MANAGEMENT} onClick={() => void manage(session)} className="flex items-center gap-1 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted">
            <UserCog className="h-3.5 w-3.5" />
            {ASSISTANT_MANAGEMENT}
          </button>
        )}
        <button type="button" title={panelLabel} aria-label={panelLabel} onClick={() => useUiStore.getState().toggleTopicPanel()} className={ICON_BUTTON}>
          <PanelRight className="h-4 w-4" />
        </button>
      </div>
    </header>
  );
}
