// The "Skills" and "系统工具" tabs: a searchable list of skills, each with its switch.
import { useState } from 'react';
import { Search } from 'lucide-react';
import { Switch } from '../ui/Switch';
import { VirtualList } from '../ui/VirtualList';
import { fieldClass } from '../ui/buttons';
import { listedSkills, type ServerSkill, type SkillAgent } from './skillRules';

interface SkillsTabProps {
  tab: 'Skills' | '系统工具';
  skills: readonly ServerSkill[] | undefined;
  agent: SkillAgent | null;
  enabled: ReadonlySet<string>;
  saving: boolean;
  onToggle(id: string): void;
}

function SkillRow({ skill, systemTool, on, saving, onToggle }: { skill: ServerSkill; systemTool: boolean; on: boolean; saving: boolean; onToggle(): void }) {
  const title = skill.title || skill.id;
  return (
    <div className="flex items-center gap-3 border-b border-border px-1 py-2" data-testid="skill-row">
      <span className="w-7 text-center text-xl">{skill.icon || '🧩'}</span>
      <div className="min-w-0 flex-1">
        <div className="flex items-center gap-2">
          <span className="truncate text-sm font-medium text-foreground">{title}</span>
          {systemTool && skill.category && <span className="rounded bg-muted px-1.5 text-xs text-muted-foreground">{skill.category}</span>}
        </div>
        <div className="truncate text-xs text-muted-foreground">{skill.description || skill.id}</div>
      </div>
      <Switch checked={on} disabled={saving} label={`${on ? '停用' : '启用'} ${title}`} onChange={onToggle} />
    </div>
  );
}

export function SkillsTab({ tab, skills, agent, enabled, saving, onToggle }: SkillsTabProps) {
  const [search, setSearch] = useState('');
  const rows = skills ? listedSkills(skills, tab, search, agent) : [];
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-2">
      <div className="flex items-center justify-between gap-3">
        <h3 className="text-sm font-semibold text-foreground">{tab === 'Skills' ? '已安装的技能' : '系统工具'}</h3>
        <label className="relative w-56">
          <Search aria-hidden className="absolute left-2 top-2 h-4 w-4 text-muted-foreground" />
          <input className={`${fieldClass} pl-7`} aria-label="搜索" placeholder="搜索" value={search} onChange={(event) => setSearch(event.target.value)} />
        </label>
      </div>
      {saving && <p className="text-xs text-muted-foreground">正在更新...</p>}
      {!skills ? (
        <p className="text-sm text-muted-foreground">加载中...</p>
      ) : rows.length === 0 ? (
        <p className="text-sm text-muted-foreground">{`暂无可用${tab === 'Skills' ? ' Skills' : '系统工具'}`}</p>
      ) : (
        <VirtualList items={rows} rowHeight={56} keyOf={(skill) => skill.id} className="flex-1" testId="skill-list">
          {(skill) => <SkillRow skill={skill} systemTool={tab === '系统工具'} on={enabled.has(skill.id)} saving={saving} onToggle={() => onToggle(skill.id)} />}
        </VirtualList>
      )}
    </div>
  );
}
