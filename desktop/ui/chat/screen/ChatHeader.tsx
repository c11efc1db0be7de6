// The bar above a conversation: its title, the WeChat chip and the topic panel toggle.
import { PanelRight } from 'lucide-react';
import { useUiStore } from '../../shell/state';
import { isWeChatSession, type SessionRow } from '../topics/sections';
import { AccountPicker } from './AccountPicker';

export const WECHAT_CHAT_TITLE = '微信对话';

/** The account picker is left out for the supervisor and the copywriter. */
export const pickerShown = (agentId: string | undefined, role: string | undefined) => role !== 'master' && agentId !== 'ops-copywriter';

export function ChatHeader({ title, session, showAccounts }: { title: string; session: SessionRow; showAccounts: boolean }) {
  const panelOpen = useUiStore((s) => s.topicPanelOpen);
  const panelLabel = panelOpen ? '收起话题面板' : '展开话题面板';
  return (
    <header className="flex h-12 shrink-0 items-center gap-3 border-b border-border px-4">
      <h2 data-testid="chat-title" className="truncate text-sm font-semibold">
        {title}
      </h2>
      {isWeChatSession(session) && (
        <span className="rounded-full bg-green-600/15 px-2 py-0.5 text-xs text-green-700 dark:text-green-400">{session.title || WECHAT_CHAT_TITLE}</span>
      )}
      <div className="ml-auto flex items-center gap-2">
        {showAccounts && <AccountPicker />}
        <button type="button" title={panelLabel} aria-label={panelLabel} onClick={() => useUiStore.getState().toggleTopicPanel()} className="rounded-md p-1.5 text-muted-foreground hover:bg-muted">
          <PanelRight className="h-4 w-4" />
        </button>
      </div>
    </header>
  );
}
