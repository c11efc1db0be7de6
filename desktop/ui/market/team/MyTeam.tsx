// "我的团队": the digital employees, a chat with each, and their settings.
import { useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { DropdownMenu } from 'radix-ui';
import { MoreHorizontal, Plus, Search, X } from 'lucide-react';
import { queries } from '../../shell/api';
import { QUILLMAR_CODE } from '../../shell/layout/tabs';
import { useBrandStore } from '../../shell/session';
import { agentDisplayName, useUiStore, type AgentRecord, type SessionRecord } from '../../shell/state';
import { fieldClass, plainButton } from '../ui/buttons';
import { VirtualList } from '../ui/VirtualList';
import { avatarLetter, EMPLOYEE_BADGES } from './agentDraft';
import { MysteryCard } from './MysteryCard';
import { openEmployeeSettings, startEmployeeChat } from './employeeChat';
import { teamMembers } from './teamRules';

interface TeamAgent extends AgentRecord {
  avatar?: string;
  description?: string;
}

const listOf = <T,>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

function EmployeeAvatar({ agent }: { agent: TeamAgent }) {
  const avatar = agent.avatar ?? '';
  if (/^(data:image\/|https?:\/\/|\/)/i.test(avatar))
    return <img src={avatar} alt="" referrerPolicy="no-referrer" className="employee-avatar h-12 w-12 rounded-full object-cover" />;
  return <span className="employee-avatar flex h-12 w-12 items-center justify-center rounded-full bg-muted text-xl">{avatar || avatarLetter(agentDisplayName(agent))}</span>;
}

function EmployeeMenu({ agent, ownBrand }: { agent: TeamAgent; ownBrand: boolean }) {
  return (
    <DropdownMenu.Root>
      <DropdownMenu.Trigger asChild>
        <button type="button" aria-label="更多" className="rounded p-1 text-muted-foreground hover:bg-accent" onClick={(event) => event.stopPropagation()}>
          <MoreHorizontal className="h-4 w-4" />
        </button>
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content className="z-50 min-w-32 rounded-md border border-border bg-popover p-1 text-sm text-popover-foreground shadow-md" onClick={(event) => event.stopPropagation()}>
          {ownBrand && (
            <DropdownMenu.Item className="cursor-pointer rounded px-2 py-1.5 outline-none hover:bg-accent" onSelect={() => void openEmployeeSettings(agent, '身份')}>
              员工设置
            </DropdownMenu.Item>
          )}
          <DropdownMenu.Item className="cursor-pointer rounded px-2 py-1.5 outline-none hover:bg-accent" onSelect={() => void openEmployeeSettings(agent, 'Skills')}>
            助理管理
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}

function EmployeeCard({ agent, ownBrand }: { agent: TeamAgent; ownBrand: boolean }) {
  const name = agentDisplayName(agent);
  const badge = EMPLOYEE_BADGES[agent.id];
  const body = (
    <>
      <div className="flex items-center gap-3">
        <EmployeeAvatar agent={agent} />
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            {ownBrand ? (
              <span className="employee-name truncate font-medium text-foreground">{name}</span>
            ) : (
              <button type="button" className="employee-name truncate font-medium text-foreground hover:underline" onClick={() => void openEmployeeSettings(agent, '身份')}>
                {name}
              </button>
            )}
            {badge && <span className="rounded bg-primary/10 px-1.5 text-xs text-primary">{badge}</span>}
          </div>
        </div>
        <EmployeeMenu agent={agent} ownBrand={ownBrand} />
      </div>
      <p className="line-clamp-2 text-sm text-muted-foreground">{agent.description || '暂无描述'}</p>
    </>
  );
  if (!ownBrand)
    return (
      <div className="mb-3 flex flex-col gap-2 rounded-xl border border-border bg-card p-4" data-testid="employee-card" data-id={agent.id}>
        {body}
        <button type="button" className={`${plainButton} self-start`} onClick={() => void startEmployeeChat(agent)}>
          聊天
        </button>
      </div>
    );
  return (
    <div
      role="button"
      tabIndex={0}
      aria-label={`与${name}开始对话`}
      data-testid="employee-card"
      data-id={agent.id}
      data-employee-id={agent.id}
      className="employee-card mb-3 flex cursor-pointer flex-col gap-2 rounded-xl border border-border bg-card p-4 hover:border-primary/50"
      onClick={() => void startEmployeeChat(agent)}
      onKeyDown={(event) => event.key === 'Enter' && void startEmployeeChat(agent)}
    >
      {body}
      <span className="text-xs text-muted-foreground">点击开始对话</span>
    </div>
  );
}

type Row = { kind: 'agent'; agent: TeamAgent } | { kind: 'create' } | { kind: 'mystery' };

export default function MyTeam() {
  const brand = useBrandStore((state) => state.brand.code);
  const ownBrand = brand === QUILLMAR_CODE;
  const agents = useQuery(queries.agents());
  const sessions = useQuery(queries.sessions());
  const [search, setSearch] = useState('');
  const members = teamMembers(listOf<TeamAgent>(agents.data, 'agents'), listOf<SessionRecord>(sessions.data, 'sessions'), ownBrand, search) as TeamAgent[];
  const searching = search.trim() !== '';
  const rows: Row[] = [
    ...(!ownBrand ? [{ kind: 'create' } as const] : []),
    ...members.map((agent) => ({ kind: 'agent', agent }) as const),
    ...(ownBrand && !searching && members.length > 0 ? [{ kind: 'mystery' } as const] : []),
  ];
  const empty = members.length === 0 && !agents.isPending;
  return (
    <div className="quillmar-employees flex h-full flex-col gap-3 p-6" data-testid="my-team">
      <div className="flex items-baseline gap-3">
        <h1 className="text-xl font-semibold text-foreground">我的团队</h1>
        {ownBrand && <span className="text-sm text-muted-foreground">{`${members.length} 位成员`}</span>}
      </div>
      <p className="text-sm text-muted-foreground">管理你的数字员工、查看岗位边界，并直接进入对应对话。</p>
      <label className="relative w-72">
        <Search aria-hidden className="absolute left-2 top-2 h-4 w-4 text-muted-foreground" />
        <input className={`${fieldClass} pl-7 pr-7`} placeholder={ownBrand ? '搜索数字员工' : '搜索智能体'} value={search} onChange={(event) => setSearch(event.target.value)} />
        {searching && (
          <button type="button" aria-label="清空搜索" className="absolute right-2 top-2 text-muted-foreground" onClick={() => setSearch('')}>
            <X className="h-4 w-4" />
          </button>
        )}
      </label>
      {empty && (
        <div className="text-sm text-muted-foreground">
          {searching ? (
            <>
              <p>{ownBrand ? '没有找到匹配的数字员工' : '没有匹配的智能体'}</p>
              {ownBrand && <p>试试搜索其他岗位名称</p>}
            </>
          ) : (
            <p>{ownBrand ? '还没有数字员工' : '还没有智能体。'}</p>
          )}
        </div>
      )}
      <VirtualList items={rows} rowHeight={140} keyOf={(row) => (row.kind === 'agent' ? row.agent.id : row.kind)} className="flex-1" testId="team-list">
        {(row) =>
          row.kind === 'agent' ? (
            <EmployeeCard agent={row.agent} ownBrand={ownBrand} />
          ) : row.kind === 'mystery' ? (
            <MysteryCard />
          ) : (
            <button
              type="button"
              className="mb-3 flex w-full items-center justify-center gap-2 rounded-xl border border-dashed border-border p-6 text-sm text-muted-foreground hover:bg-accent"
              onClick={() => useUiStore.getState().setSkillManagerOpen(true, null, null, null, true)}
            >
              <Plus className="h-4 w-4" /> 新增数字员工
            </button>
          )
        }
      </VirtualList>
    </div>
  );
}
