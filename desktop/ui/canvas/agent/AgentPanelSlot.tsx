// Where the area hosts the agent panel: mounted on first open, then slid in and out (500 ms); it
// opens by itself when the editor was opened with an agent mode.
import { lazy, Suspense, useEffect, useState } from 'react';
import { useEditorStore } from '../editor/state/editorStore';
import { PANEL_MOTION_MS, useAgentPanel } from './panelStore';

const PagePanel = lazy(() => import('./PagePanel'));

/** `navigate` moves the area's own router (site tools open the studios). */
export function AgentPanelSlot({ navigate }: { navigate: (path: string) => void }) {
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
        <PagePanel navigate={navigate} />
      </Suspense>
    </div>
  );
}
