import { useEffect, useMemo, useState } from 'react';
import { Command } from 'cmdk';
import { Dialog } from 'radix-ui';
import { useQuery } from '@tanstack/react-query';
import { queries } from '../api';
import { failureText } from '../errors';
import { recordEvent } from '../track';
import { agentDisplayName, openAgentChat, orderAgents, type AgentRecord, type SessionRecord } from './agents';
import { dialogs } from './dialogs';
import { filterPaletteEntries, fixedPaletteEntries, installPaletteShortcuts, usePaletteStore, type PaletteEntry } from './palette';
import { useUiStore } from './uiStore';

const listOf = <T,>(value: unknown, key: string): T[] => {
  if (Array.isArray(value)) return value as T[];
  const inner = (value as Record<string, unknown> | null)?.[key];
  return Array.isArray(inner) ? (inner as T[]) : [];
};

async function openAgent(agent: AgentRecord): Promise<void> {
  try {
    const session = await openAgentChat(agent);
    recordEvent('agent.open', { agent_id: agent.id });
    const store = useUiStore.getState();
    store.activateChatTarget(agent.id, session.id);
    store.setTab('chat');
  } catch (error) {
    await dialogs.alert('打开助理失败', failureText(error, ''));
  }
}

function useEntries(open: boolean): PaletteEntry[] {
  const agents = useQuery({ ...queries.agents(), enabled: open });
  const sessions = useQuery({ ...queries.sessions(), enabled: open });
  return useMemo(() => {
    const ui = useUiStore.getState;
    const fixed = fixedPaletteEntries({
      openSettings: () => ui().openSettings(),
      toggleTheme: () => ui().toggleTheme(),
      openTab: (tab) => ui().setTab(tab),
    });
    const ordered = orderAgents(listOf<AgentRecord>(agents.data, 'agents'), listOf<SessionRecord>(sessions.data, 'sessions'));
    const agentEntries = ordered.map((agent) => ({ id: `agent:${agent.id}`, label: agentDisplayName(agent), section: '助理', run: () => openAgent(agent) }));
    return [...fixed, ...agentEntries];
  }, [agents.data, sessions.data]);
}

export function CommandPalette() {
  const open = usePaletteStore((state) => state.open);
  const setOpen = usePaletteStore((state) => state.setOpen);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState('');
  const entries = useEntries(open);
  const shown = filterPaletteEntries(entries, query);

  useEffect(() => installPaletteShortcuts(), []);
  useEffect(() => {
    if (!open) return;
    setQuery('');
    setSelected('');
  }, [open]);

  const run = (entry: PaletteEntry) => {
    setOpen(false);
    void entry.run();
  };

  return (
    <Dialog.Root open={open} onOpenChange={setOpen}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-[90] bg-black/30" />
        <Dialog.Content
          data-testid="command-palette"
          aria-describedby={undefined}
          className="fixed left-1/2 top-[18vh] z-[91] w-[min(92vw,560px)] -translate-x-1/2 overflow-hidden rounded-[var(--radius)] border border-border bg-popover text-popover-foreground shadow-2xl"
        >
          <Dialog.Title className="sr-only">搜索/新建</Dialog.Title>
          <Command shouldFilter={false} value={selected} onValueChange={setSelected} label="搜索/新建">
            <Command.Input
              autoFocus
              value={query}
              onValueChange={setQuery}
              placeholder="搜索/新建"
              className="w-full border-b border-border bg-transparent px-4 py-3 text-sm outline-none"
            />
            <Command.List className="max-h-[50vh] overflow-y-auto p-2">
              {shown.length === 0 && <div className="px-3 py-6 text-center text-sm text-muted-foreground">未找到结果</div>}
              {shown.map((entry, i) => (
                <div key={entry.id}>
                  {entry.section && entry.section !== shown[i - 1]?.section && (
                    <div className="px-3 pb-1 pt-2 text-xs text-muted-foreground">{entry.section}</div>
                  )}
                  <Command.Item
                    value={entry.id}
                    onSelect={() => run(entry)}
                    className="cursor-pointer rounded-md px-3 py-2 text-sm data-[selected=true]:bg-accent data-[selected=true]:text-accent-foreground"
                  >
                    {entry.label}
                  </Command.Item>
                </div>
              ))}
            </Command.List>
          </Command>
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
