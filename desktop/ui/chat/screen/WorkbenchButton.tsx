// Opens the agent's workbench app, or offers the market when it is not installed.
import { useQueryClient } from '@tanstack/react-query';
import { LayoutDashboard } from 'lucide-react';
import { queries } from '../../shell/api';
import { dialogs, useUiStore } from '../../shell/state';
import { findInstalledApp } from '../../shared/markdown/appLink';
import type { ChatMessage } from '../engine';
import { WORKBENCH_TITLE, WORKBENCHES, workbenchParams } from './workbench';

interface Props {
  agentId: string;
  topic: { id: string; title?: string } | undefined;
  messages: ChatMessage[];
}

export function WorkbenchButton({ agentId, topic, messages }: Props) {
  const client = useQueryClient();
  const workbench = WORKBENCHES[agentId];
  if (!workbench) return null;

  const open = async () => {
    const options = queries.installedApps();
    const cached = client.getQueryData(options.queryKey);
    // an empty cached list may predate an install: ask again
    const apps = Array.isArray(cached) && cached.length > 0 ? cached : await client.fetchQuery({ ...options, staleTime: 0 }).catch(() => []);
    const found = findInstalledApp(apps, workbench.slug);
    const ui = useUiStore.getState();
    if (found) return ui.setActiveApp(found.appId, workbenchParams(agentId, topic, messages));
    const install = await dialogs.confirm(workbench.missingTitle, { message: workbench.missingText, confirmLabel: '去安装', cancelLabel: '以后再说' });
    if (install) ui.openAppMarket();
  };

  return (
    <button type="button" data-testid="chat-workbench" title={WORKBENCH_TITLE} aria-label={WORKBENCH_TITLE} onClick={() => void open()} className="rounded-md p-1.5 text-muted-foreground hover:bg-muted">
      <LayoutDashboard className="h-4 w-4" />
    </button>
  );
}
