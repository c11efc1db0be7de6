// "创建群组": a group conversation from a template and/or existing agents, with an optional moderator.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { Dialog } from 'radix-ui';
import { Plus, X } from 'lucide-react';
import { api, markStale, modelLabel, queries } from '../../shell/api';
import { useUiStore } from '../../shell/state';
import { fieldClass, primaryButton } from '../ui/buttons';
import { Switch } from '../ui/Switch';
import { VirtualList } from '../ui/VirtualList';
import { isVoiceEnrollment } from './agentDraft';
import { createGroup, hasMembers, matchesSearch } from './createGroup';
import { GROUP_TEMPLATES, type GroupTemplate } from './groupTemplates';

interface PickableAgent {
  id: string;
  name?: string;
  avatar?: string;
}

const listOf = <T,>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

const modelId = (entry: unknown): string => (typeof entry === 'string' ? entry : typeof (entry as { id?: unknown })?.id === 'string' ? (entry as { id: string }).id : '');

function GroupBody() {
  const preset = useUiStore((state) => state.createGroupMemberAgentId);
  const currentModel = useUiStore((state) => state.model);
  const agents = useQuery(queries.agents());
  const models = useQuery(queries.models());
  const [search, setSearch] = useState('');
  const [template, setTemplate] = useState<GroupTemplate | null>(null);
  const [leftOut, setLeftOut] = useState<Set<string>>(new Set());
  const [ticked, setTicked] = useState<string[]>(() => (preset ? [preset] : []));
  const [moderatorOn, setModeratorOn] = useState(true);
  const [model, setModel] = useState(currentModel);
  const [running, setRunning] = useState(false);
  const pickable = listOf<PickableAgent>(agents.data, 'agents');
  const templates = GROUP_TEMPLATES.filter((t) => matchesSearch(search, t.name, t.description));
  const shownAgents = pickable.filter((agent) => matchesSearch(search, agent.name));
  const kept = (template?.members ?? []).filter((member) => !leftOut.has(member.name));
  const plan = { template, members: kept, agentIds: ticked, moderator: { enabled: moderatorOn, model } };
  const offeredModels = (models.data?.models ?? []).map(modelId).filter((id) => id && !isVoiceEnrollment(id));

  const choose = (next: GroupTemplate) => {
    setTemplate(template?.id === next.id ? null : next);
    setLeftOut(new Set());
  };
  const toggleAgent = (id: string) => setTicked((list) => (list.includes(id) ? list.filter((entry) => entry !== id) : [...list, id]));
  const create = async () => {
    setRunning(true);
    try {
      const sessionId = await createGroup(plan, { createAgent: api.createAgent, createSession: api.createSession, listSettings: api.listSettings, putSetting: api.putSetting });
      await Promise.all([markStale('agents'), markStale('sessions'), markStale('settings')]);
      const store = useUiStore.getState();
      store.setActiveSession(sessionId);
      store.setTab('chat');
      store.setCreateGroupOpen(false);
    } catch {
      // the agents made so far stay; the dialog stays open for another try
      await Promise.all([markStale('agents'), markStale('sessions')]);
    } finally {
      setRunning(false);
    }
  };

  return (
    <div className="flex min-h-0 flex-1 gap-4 p-5">
      <div className="flex min-h-0 w-1/2 flex-col gap-3">
        <input className={fieldClass} placeholder="搜索助理…" value={search} onChange={(event) => setSearch(event.target.value)} />
        <h4 className="text-xs font-semibold text-muted-foreground">使用模板</h4>
        <div className="grid grid-cols-2 gap-2">
          {templates.map((entry) => (
            <button
              key={entry.id}
              type="button"
              aria-pressed={template?.id === entry.id}
              data-testid="group-template"
              className={`rounded-lg border p-2 text-left text-sm ${template?.id === entry.id ? 'border-primary bg-primary/10' : 'border-border hover:bg-accent'}`}
              onClick={() => choose(entry)}
            >
              <div className="font-medium text-foreground">{`${entry.avatar} ${entry.name}`}</div>
              <div className="text-xs text-muted-foreground">{`${entry.members.length} 名成员`}</div>
            </button>
          ))}
        </div>
        <h4 className="text-xs font-semibold text-muted-foreground">已有助理</h4>
        {shownAgents.length === 0 ? (
          <p className="text-sm text-muted-foreground">没有可选助理</p>
        ) : (
          <VirtualList items={shownAgents} rowHeight={36} keyOf={(agent) => agent.id} className="flex-1">
            {(agent) => (
              <label className="flex items-center gap-2 py-1.5 text-sm">
                <input type="checkbox" checked={ticked.includes(agent.id)} onChange={() => toggleAgent(agent.id)} />
                <span>{agent.avatar || '🤖'}</span>
                <span className="text-foreground">{agent.name?.trim() || '未命名'}</span>
              </label>
            )}
          </VirtualList>
        )}
      </div>
      <div className="flex min-h-0 w-1/2 flex-col gap-3">
        <div className="flex flex-col gap-2 rounded-lg border border-border p-3">
          <div className="flex items-center gap-2">
            <span className="flex-1 text-sm font-medium text-foreground">启用主持人</span>
            <Switch checked={moderatorOn} label="启用主持人" onChange={() => setModeratorOn(!moderatorOn)} />
          </div>
          <p className="text-xs text-muted-foreground">让群组自动推进任务。你仍可随时介入</p>
          <select className={fieldClass} aria-label="主持人模型" value={model} onChange={(event) => setModel(event.target.value)}>
            {[model, ...offeredModels.filter((id) => id !== model)].filter(Boolean).map((id) => (
              <option key={id} value={id}>
                {modelLabel(models.data?.labels ?? {}, id)}
              </option>
            ))}
          </select>
        </div>
        <ul className="flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto text-sm" data-testid="group-members">
          {(template?.members ?? []).map((member) => (
            <li key={member.name} className="flex items-center gap-2">
              <span>{member.avatar}</span>
              <span className="flex-1 text-foreground">{member.name}</span>
              <Switch
                checked={!leftOut.has(member.name)}
                label={`${leftOut.has(member.name) ? '加入' : '移出'} ${member.name}`}
                onChange={() =>
                  setLeftOut((set) => {
                    const next = new Set(set);
                    if (next.has(member.name)) next.delete(member.name);
                    else next.add(member.name);
                    return next;
                  })
                }
              />
            </li>
          ))}
          {ticked.length === 0 ? (
            <li className="text-muted-foreground">还未选择助理</li>
          ) : (
            ticked.map((id) => (
              <li key={id} className="flex items-center gap-2">
                <span>{pickable.find((agent) => agent.id === id)?.avatar || '🤖'}</span>
                <span className="flex-1 text-foreground">{pickable.find((agent) => agent.id === id)?.name?.trim() || '未命名'}</span>
                <button type="button" aria-label="移除" onClick={() => toggleAgent(id)}>
                  <X className="h-3.5 w-3.5" />
                </button>
              </li>
            ))
          )}
        </ul>
        <button type="button" className={primaryButton} disabled={running || !hasMembers(plan)} onClick={() => void create()}>
          <Plus aria-hidden className="h-4 w-4" /> 创建群组
        </button>
      </div>
    </div>
  );
}

export default function CreateGroupDialog() {
  const open = useUiStore((state) => state.createGroupOpen);
  return (
    <Dialog.Root open={open} onOpenChange={(next) => !next && useUiStore.getState().setCreateGroupOpen(false)}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" />
        <Dialog.Content
          data-testid="create-group"
          className="fixed left-1/2 top-1/2 z-50 flex h-[min(86vh,640px)] w-[min(94vw,860px)] -translate-x-1/2 -translate-y-1/2 flex-col rounded-[var(--radius)] border border-border bg-popover text-popover-foreground shadow-xl"
        >
          <div className="flex items-center border-b border-border px-5 py-3">
            <Dialog.Title className="text-base font-semibold">创建群组</Dialog.Title>
            <Dialog.Description className="sr-only">创建群组</Dialog.Description>
            <Dialog.Close className="ml-auto rounded p-1 text-muted-foreground hover:bg-accent" aria-label="关闭">
              <X className="h-4 w-4" />
            </Dialog.Close>
          </div>
          {open && <GroupBody />}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
