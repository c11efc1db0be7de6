// "技能管理": one agent's skills, the chat's skills, or a new agent's identity and skills, plus the
// MCP services of the device.
import { useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Dialog } from 'radix-ui';
import { X } from 'lucide-react';
import { api, markStale, queries } from '../../shell/api';
import { agentDisplayName, useUiStore } from '../../shell/state';
import { plainButton, primaryButton } from '../ui/buttons';
import { agentBody, draftFromAgent, emptyDraft, type AgentDraft } from '../team/agentDraft';
import { IdentityTab } from '../team/IdentityTab';
import { McpTab } from './McpTab';
import {
  agentSkillList,
  dialogTabs,
  dialogTitle,
  enabledSkills,
  initialTab,
  toggledList,
  type ManagerMode,
  type ServerSkill,
  type SkillAgent,
  type SkillTab,
} from './skillRules';
import { SkillsTab } from './SkillsTab';
import { TabBar } from '../ui/TabBar';

function useAgentSkillToggle(agent: SkillAgent | null) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const toggle = async (id: string) => {
    if (!agent || saving) return;
    setSaving(true);
    setError(null);
    try {
      await api.updateAgent(agent.id, { skills: toggledList(agentSkillList(agent), id) });
      await Promise.all([markStale('agent', agent.id), markStale('agents'), markStale('server-skills')]);
    } catch {
      setError('更新失败');
    } finally {
      setSaving(false);
    }
  };
  return { saving, error, toggle };
}

function ManagerBody({ mode }: { mode: ManagerMode }) {
  const agentId = useUiStore((state) => state.skillManagerAgentId);
  const sessionId = useUiStore((state) => state.skillManagerSessionId);
  const requestedTab = useUiStore((state) => state.skillManagerTab);
  const chatSkills = useUiStore((state) => state.agentSkills);
  const close = () => useUiStore.getState().setSkillManagerOpen(false);
  const [tab, setTab] = useState<SkillTab>(() => initialTab(mode, requestedTab));
  const [draft, setDraft] = useState<AgentDraft | null>(() => (mode === 'create' ? emptyDraft() : null));
  const [selection, setSelection] = useState<string[]>([]);
  const agentQuery = useQuery(queries.agent(mode === 'agent' ? agentId : null));
  const agent = mode === 'agent' ? ((agentQuery.data as SkillAgent | undefined) ?? null) : null;
  // the editor starts from the agent as first loaded; later refreshes do not overwrite typing
  useEffect(() => {
    if (agent && !draft) setDraft(draftFromAgent(agent as unknown as Record<string, unknown>));
  }, [agent, draft]);
  const skills = useQuery(queries.serverSkills(mode === 'agent' ? agentId : null));
  const agentToggle = useAgentSkillToggle(agent);

  const enabled = mode === 'create' ? new Set(selection) : mode === 'agent' ? enabledSkills(agent) : new Set(chatSkills);
  const onToggle = (id: string) => {
    if (mode === 'create') setSelection((current) => toggledList(current, id));
    else if (mode === 'chat') useUiStore.getState().toggleAgentSkill(id);
    else void agentToggle.toggle(id);
  };
  const title = dialogTitle(mode, draft?.name ?? '', agent ? agentDisplayName(agent) : null);

  return (
    <>
      <div className="flex items-center gap-3 border-b border-border px-5 py-3">
        <Dialog.Title className="text-base font-semibold text-foreground">{title}</Dialog.Title>
        <Dialog.Description className="sr-only">技能管理</Dialog.Description>
        <Dialog.Close className="ml-auto rounded p-1 text-muted-foreground hover:bg-accent" aria-label="关闭">
          <X className="h-4 w-4" />
        </Dialog.Close>
      </div>
      <TabBar tabs={dialogTabs(mode)} current={tab} onSelect={setTab} className="px-5" />
      <div className="flex min-h-0 flex-1 flex-col overflow-hidden p-5">
        {tab === '身份' && mode !== 'chat' ? (
          <IdentityTab
            mode={mode}
            agentId={agentId}
            sessionId={sessionId}
            draft={draft}
            onDraft={setDraft}
            onClose={close}
            footer={<CreateFooter selection={selection} draft={draft} onClose={close} />}
          />
        ) : tab === 'MCP' ? (
          <McpTab />
        ) : tab === 'Skills' || tab === '系统工具' ? (
          <SkillsTab tab={tab} skills={skills.data as ServerSkill[] | undefined} agent={agent} enabled={enabled} saving={agentToggle.saving} onToggle={onToggle} />
        ) : null}
        {agentToggle.error && <p className="mt-2 text-xs text-red-600 dark:text-red-400">{agentToggle.error}</p>}
      </div>
      {mode === 'create' && tab !== '身份' && (
        <div className="border-t border-border px-5 py-3">
          <CreateFooter selection={selection} draft={draft} onClose={close} />
        </div>
      )}
    </>
  );
}

function CreateFooter({ selection, draft, onClose }: { selection: string[]; draft: AgentDraft | null; onClose(): void }) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const save = async () => {
    setBusy(true);
    setError(null);
    try {
      await api.createAgent(agentBody(draft ?? emptyDraft(), selection));
      await markStale('agents');
      onClose();
    } catch {
      setError('创建数字员工失败');
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex items-center justify-end gap-2">
      {error && <span className="mr-auto text-xs text-red-600 dark:text-red-400">{error}</span>}
      <button type="button" className={plainButton} onClick={onClose}>
        取消
      </button>
      <button type="button" className={primaryButton} disabled={busy} onClick={() => void save()}>
        {busy ? '保存中...' : '保存'}
      </button>
    </div>
  );
}

/** Shown while the store's switch is on; each opening starts afresh. */
export default function SkillManagerDialog() {
  const open = useUiStore((state) => state.skillManagerOpen);
  const create = useUiStore((state) => state.skillManagerCreate);
  const agentId = useUiStore((state) => state.skillManagerAgentId);
  const mode: ManagerMode = create ? 'create' : agentId ? 'agent' : 'chat';
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && useUiStore.getState().setSkillManagerOpen(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          data-testid="skill-manager"
          className="fixed left-1/2 top-1/2 z-50 flex h-[min(86vh,720px)] w-[min(94vw,820px)] -translate-x-1/2 -translate-y-1/2 flex-col rounded-[var(--radius)] border border-border bg-popover text-popover-foreground shadow-xl"
        >
          {open && <ManagerBody key={`${mode}:${agentId ?? ''}`} mode={mode} />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
