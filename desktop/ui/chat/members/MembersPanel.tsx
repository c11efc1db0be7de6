// The members dialog of a group or meeting: list, add an existing agent, create a new one, remove.
import { Users, X } from 'lucide-react';
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { DEFAULT_FALLBACK_TEXT, failureText } from '../../shell/errors';
import { notices } from '../../shell/state';
import type { Member } from '../engine';
import { groupChoices, meetingChoices, type ChooserAgent } from './choosers';
import { createGroupEditor, type MemberChange } from './groupSettings';
import * as T from './texts';

export interface PanelAgent extends ChooserAgent {
  avatar?: string;
  model?: string;
}

export interface MembersPanelProps {
  kind: 'meeting' | 'group';
  topicId: string;
  sessionId: string;
  sessionAgentId?: string;
  members: Member[];
  /** Topic member ids of a meeting, the chair included. */
  topicMemberIds: string[];
  agents: PanelAgent[];
  model: string;
  onClose(): void;
  onEdit?(agentId: string): void;
}

const editGroup = createGroupEditor({
  read: () => api.listSettings('global'),
  write: (groups) => api.putSetting({ scope: 'global', key: 'groups', value: groups }),
});

const isPicture = (avatar: string) => /^(https?:\/\/|\/|data:image)/.test(avatar);

function Avatar({ avatar }: { avatar?: string }) {
  if (avatar && isPicture(avatar)) return <img src={avatar} alt="" referrerPolicy="no-referrer" className="h-8 w-8 rounded-full object-cover" />;
  if (avatar) return <span className="flex h-8 w-8 items-center justify-center rounded-full bg-muted">{avatar}</span>;
  return <img src="/brand/mascot-compact.png" alt="" className="h-8 w-8 rounded-full object-contain" />;
}

const idOf = (answer: unknown) => {
  const record = answer as { id?: unknown; agent?: { id?: unknown }; session?: { id?: unknown } } | null;
  const id = record?.id ?? record?.agent?.id ?? record?.session?.id;
  return typeof id === 'string' || typeof id === 'number' ? String(id) : undefined;
};

export function MembersPanel({ kind, topicId, sessionId, sessionAgentId, members, topicMemberIds, agents, model, onClose, onEdit }: MembersPanelProps) {
  const meeting = kind === 'meeting';
  const [busy, setBusy] = useState(false);
  const [mode, setMode] = useState<'none' | 'choose' | 'create'>('none');
  const [form, setForm] = useState({ avatar: '', name: '', persona: '' });
  const choices = meeting ? meetingChoices(agents, topicMemberIds, sessionAgentId) : groupChoices(agents, members.map((m) => m.id));

  const work = async (task: () => Promise<void>) => {
    setBusy(true);
    try {
      await task();
    } catch (error) {
      notices.error(failureText(error, DEFAULT_FALLBACK_TEXT));
    } finally {
      setBusy(false);
    }
  };

  const changeGroup = async (change: MemberChange) => {
    await editGroup(sessionId, change);
    await markStale('settings');
  };

  const join = async (agentId: string) => {
    if (meeting) {
      await api.addTopicMember(topicId, { agent_id: agentId });
      await markStale('topic-members', topicId);
    } else await changeGroup({ add: agentId });
  };

  const add = (agentId: string) =>
    work(async () => {
      await join(agentId);
      setMode('none');
    });

  const remove = (agentId: string) =>
    work(async () => {
      if (meeting) {
        await api.removeTopicMember(topicId, agentId);
        await markStale('topic-members', topicId);
      } else await changeGroup({ remove: agentId });
    });

  const create = () =>
    work(async () => {
      const avatar = form.avatar.trim();
      const created = await api.createAgent({ name: form.name.trim(), ...(avatar ? { avatar } : {}), system_prompt: form.persona, model });
      const agentId = idOf(created);
      if (!agentId) throw new Error(DEFAULT_FALLBACK_TEXT);
      await markStale('agents');
      if (meeting) await api.createSession({ agent_id: agentId, title: form.name.trim() });
      await join(agentId);
      setForm({ avatar: '', name: '', persona: '' });
      setMode('none');
    });

  // a meeting refuses further edits while one runs; creating is refused for both
  const editsLocked = busy && meeting;
  const canCreate = !busy && form.name.trim() !== '' && form.persona.trim() !== '';

  return (
    <div role="dialog" aria-label={T.panelTitle(meeting, members.length)} className="fixed inset-0 z-50 flex items-center justify-center bg-black/40" onClick={onClose}>
      <div data-testid="members-panel" className="flex max-h-[80vh] w-[28rem] flex-col gap-3 overflow-y-auto rounded-xl bg-background p-4 text-foreground shadow-xl" onClick={(e) => e.stopPropagation()}>
        <header className="flex items-center justify-between">
          <h2 className="font-medium">{T.panelTitle(meeting, members.length)}</h2>
          <button type="button" aria-label="关闭" onClick={onClose} className="text-muted-foreground hover:text-foreground">
            <X className="h-4 w-4" />
          </button>
        </header>
        {members.length === 0 ? (
          <p className="text-sm text-muted-foreground">{meeting ? T.EMPTY_MEETING : T.EMPTY_GROUP}</p>
        ) : (
          <ul className="flex flex-col gap-1">
            {members.map((m) => (
              <li key={m.id} data-testid="member-row" className="group flex items-center gap-2 rounded-md p-1 hover:bg-muted">
                <Avatar avatar={m.avatar} />
                <span className="min-w-0 flex-1">
                  <span className="block truncate text-sm">{m.name || T.UNNAMED}</span>
                  {m.model && <span className="block truncate text-xs text-muted-foreground">{m.model}</span>}
                </span>
                {onEdit && (
                  <button type="button" onClick={() => onEdit(m.id)} className="hidden text-xs text-muted-foreground hover:text-foreground group-hover:block">
                    {T.EDIT}
                  </button>
                )}
                <button type="button" disabled={editsLocked} onClick={() => void remove(m.id)} className="hidden text-xs text-destructive group-hover:block disabled:opacity-40">
                  {meeting ? T.REMOVE_MEETING : T.REMOVE_GROUP}
                </button>
              </li>
            ))}
          </ul>
        )}
        <div className="flex gap-2">
          <button type="button" disabled={editsLocked} onClick={() => setMode(mode === 'choose' ? 'none' : 'choose')} className="rounded-md border border-border px-3 py-1 text-sm disabled:opacity-40">
            <Users className="mr-1 inline h-3 w-3" />
            {meeting ? T.ADD_MEETING : T.ADD_GROUP}
          </button>
          <button type="button" disabled={busy} onClick={() => setMode(mode === 'create' ? 'none' : 'create')} className="rounded-md border border-border px-3 py-1 text-sm disabled:opacity-40">
            {T.NEW_MEMBER}
          </button>
        </div>
        {mode === 'choose' && (
          <div data-testid="member-chooser" className="rounded-md border border-border p-2">
            <p className="mb-1 text-xs text-muted-foreground">{meeting ? T.CHOOSE_MEETING : T.CHOOSE_GROUP}</p>
            {choices.length === 0 ? (
              <p className="text-sm text-muted-foreground">{T.NOTHING_TO_ADD}</p>
            ) : (
              choices.map((agent) => (
                <button key={agent.id} type="button" disabled={editsLocked} onClick={() => void add(agent.id)} className="flex w-full items-center gap-2 rounded p-1 text-left text-sm hover:bg-muted disabled:opacity-40">
                  <Avatar avatar={agent.avatar} />
                  {agent.name || T.UNNAMED}
                </button>
              ))
            )}
          </div>
        )}
        {mode === 'create' && (
          <div data-testid="member-form" className="flex flex-col gap-2 rounded-md border border-border p-2 text-sm">
            <input value={form.avatar} maxLength={2} placeholder="🤖" aria-label="头像" onChange={(e) => setForm({ ...form, avatar: [...e.target.value].slice(0, 2).join('') })} className="w-16 rounded border border-border bg-transparent px-2 py-1" />
            {!form.avatar && <span className="text-xs text-muted-foreground">{T.AVATAR_HINT}</span>}
            <input value={form.name} placeholder={T.NAME_PLACEHOLDER} onChange={(e) => setForm({ ...form, name: e.target.value })} className="rounded border border-border bg-transparent px-2 py-1" />
            <textarea value={form.persona} placeholder={T.PERSONA_PLACEHOLDER} rows={3} onChange={(e) => setForm({ ...form, persona: e.target.value })} className="rounded border border-border bg-transparent px-2 py-1" />
            <button type="button" disabled={!canCreate} onClick={() => void create()} className="self-end rounded-md bg-primary px-3 py-1 text-primary-foreground disabled:opacity-40">
              {busy ? T.CREATING : T.CREATE}
            </button>
          </div>
        )}
      </div>
    </div>
  );
}
