// Where the area hosts the agent panel: mounted on first open, then slid in and out (500 ms); it
// opens by itself when the editor was opened with an agent mode.
import { lazy, Suspense, useEffect, useState } from 'react';
import { useEditorStore } from '../editor/state/editorStore';
import type { ToolRunner } from './agentTurn';
import { PANEL_MOTION_MS, useAgentPanel } from './panelStore';

const AgentPanel = lazy(() => import('./AgentPanel'));

/** No page tools are offered yet: every call is answered as an unknown tool. */
const NO_TOOLS: ToolRunner = { catalogue: [], run: () => undefined };

export function AgentPanelSlot() {
  const open = useAgentPanel((state) => state.panelOpen);
  const requested = useEditorStore((state) => state.agentPanelRequested);
  const [mounted, setMounted] = useState(false);
  useEffect(() => {
    if (requested) useAgentPanel.getState().openPanel();
  }, [requested]);
  useEffect(() => {
    if (open) setMounted(true);
  }, [open]);
  if (!mounted) return null;
  return (
    <div
      data-testid="agent-panel-slot"
      className="fixed inset-y-0 right-0 z-[60] shadow-2xl"
      style={{
        transform: open ? 'translateX(0)' : 'translateX(100%)',
        transition: `transform ${PANEL_MOTION_MS}ms cubic-bezier(0.22,1,0.36,1)`,
        pointerEvents: open ? 'auto' : 'none',
      }}
    >
      <Suspense fallback={null}>
        <AgentPanel tools={NO_TOOLS} />
      </Suspense>
    </div>
  );
}
