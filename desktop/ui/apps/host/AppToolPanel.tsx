import { useState } from 'react';
import { queries, queryClient } from '../../shell/api';
import { dialogs, useUiStore } from '../../shell/state';
import { appIdOf, appName, hasCapabilities, type AppRecord } from '../appRecord';
import { NO_SKILL_TEXT } from './bridge/skills';
import { AppMonitorDialog } from './dialogs/AppMonitorDialog';

async function skillAvailable(appId: string): Promise<boolean> {
  const has = (list: unknown) => Array.isArray(list) && list.some((skill) => String((skill as { id?: unknown })?.id) === appId);
  const options = queries.serverSkills();
  if (has(await queryClient.ensureQueryData(options).catch(() => []))) return true;
  return has(await queryClient.fetchQuery({ ...options, staleTime: 0 }).catch(() => []));
}

/** "应用工具": monitor and logs, the skill switch and the update check. */
export function AppToolPanel({ app, deviceEntry, onUpdate }: { app: AppRecord; deviceEntry: boolean; onUpdate(): void }) {
  const id = appIdOf(app);
  const [monitor, setMonitor] = useState(false);
  const enabled = useUiStore((state) => state.agentSkills.includes(id));
  const enable = async () => {
    if (!(await skillAvailable(id))) return void dialogs.alert('技能不可用', NO_SKILL_TEXT);
    const ui = useUiStore.getState();
    if (!ui.agentSkills.includes(id)) ui.toggleAgentSkill(id);
  };
  const button = 'rounded-md border border-border px-2 py-1 text-xs hover:bg-accent disabled:opacity-60';
  return (
    <div className="flex shrink-0 items-center gap-2" aria-label="应用工具" role="group">
      <span className="text-xs text-muted-foreground">应用工具</span>
      {deviceEntry && (
        <button type="button" className={button} onClick={() => setMonitor(true)}>
          监控 / 日志
        </button>
      )}
      {hasCapabilities(app) && (
        <button type="button" className={button} disabled={enabled} onClick={() => void enable()}>
          {enabled ? '技能已启用' : '安装技能'}
        </button>
      )}
      <button type="button" className={button} onClick={onUpdate}>
        应用更新
      </button>
      {monitor && <AppMonitorDialog appId={id} name={appName(app)} onClose={() => setMonitor(false)} />}
    </div>
  );
}
