// The composer's terminal skills: the device's list for the agent, toggled per topic, per agent or
// globally as the rules say.
import { useQuery } from '@tanstack/react-query';
import { AlertTriangle, Wrench } from 'lucide-react';
import { useState } from 'react';
import { useOutsideClose } from '../../../shared/popover/useOutsideClose';
import { api, markStale, queries } from '../../../shell/api';
import { useUiStore } from '../../../shell/state';
import { isSupervisor, SKILL_TEXT, skillRows, skillTarget, toggled, type DeviceSkill, type SkillContext, type SkillRow } from './skillRules';

export interface SkillsAgent {
  id: string;
  role?: string;
  skills: string[];
}

async function toggle(row: SkillRow, context: SkillContext) {
  if (row.locked) return;
  const target = skillTarget(context);
  if (target !== 'agent') return useUiStore.getState().toggleAgentSkill(row.id);
  try {
    await api.updateAgent(context.agent!.id, { skills: toggled(context.agent!.skills, row.id) });
  } catch {
    // the list stays as the device has it
  }
  void markStale('agent');
  void markStale('agents');
}

function Icon({ icon }: { icon: SkillRow['icon'] }) {
  if ('image' in icon) return <img src={icon.image} alt="" className="h-4 w-4 shrink-0 rounded object-cover" />;
  return <span className="w-4 shrink-0 text-center text-sm">{icon.text}</span>;
}

export function SkillsMenu({ agent }: { agent?: SkillsAgent }) {
  const topicId = useUiStore((s) => s.activeTopicId);
  const chosen = useUiStore((s) => s.agentSkills);
  const [open, setOpen] = useState(false);
  const box = useOutsideClose(open, setOpen);
  const query = useQuery(queries.serverSkills(agent?.id));
  const context: SkillContext = { agent, hasTopic: !!topicId, chosen };
  const rows = skillRows(Array.isArray(query.data) ? (query.data as DeviceSkill[]) : [], context);
  const anyOn = rows.some((row) => row.on);

  const openMenu = () => {
    // the cached list shows at once; a fresh one replaces it
    if (!open) void query.refetch();
    setOpen(!open);
  };
  const manage = () => {
    setOpen(false);
    useUiStore.getState().setSkillManagerOpen(true, agent?.id ?? null, null, 'Skills');
  };

  return (
    <div ref={box} className="relative">
      <button
        type="button"
        data-testid="skills-trigger"
        aria-expanded={open}
        onClick={openMenu}
        className={`flex items-center gap-1 rounded-md px-2 py-1 text-xs hover:bg-muted ${anyOn ? 'bg-primary/10 text-primary' : 'text-muted-foreground'}`}
      >
        <Wrench className="h-3.5 w-3.5" />
        {SKILL_TEXT.trigger}
      </button>
      {open && (
        <div data-testid="skills-menu" className="absolute bottom-full left-0 z-20 mb-1 w-80 rounded-lg border border-border bg-popover p-2 text-popover-foreground shadow-lg">
          <p className="mb-2 text-xs text-muted-foreground">{isSupervisor(context) ? SKILL_TEXT.bossNote : SKILL_TEXT.note}</p>
          {rows.length === 0 ? (
            <p className="p-2 text-xs text-muted-foreground">{SKILL_TEXT.empty}</p>
          ) : (
            <ul className="max-h-64 space-y-1 overflow-y-auto">
              {rows.map((row) => (
                <li key={row.id}>
                  <label className={`flex items-start gap-2 rounded px-1 py-1 text-sm hover:bg-muted ${row.locked ? 'opacity-80' : 'cursor-pointer'}`}>
                    <input type="checkbox" data-skill={row.id} checked={row.on} disabled={row.locked} onChange={() => void toggle(row, context)} className="mt-0.5" />
                    <Icon icon={row.icon} />
                    <span className="min-w-0 flex-1">
                      <span className="flex items-center gap-1">
                        {row.title}
                        {row.dangerous && <AlertTriangle className="h-3 w-3 text-amber-600 dark:text-amber-400" />}
                      </span>
                      {row.description && <span className="block text-xs text-muted-foreground">{row.description}</span>}
                    </span>
                  </label>
                </li>
              ))}
            </ul>
          )}
          <button type="button" onClick={manage} className="mt-2 text-xs text-primary hover:underline">
            {SKILL_TEXT.manage}
          </button>
        </div>
      )}
    </div>
  );
}
