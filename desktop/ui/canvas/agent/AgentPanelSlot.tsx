// Where the area hosts the agent panel: mounted on first open and kept; opening and closing
// animate its width and opacity. It opens by itself when the editor was opened with an agent mode.
import { lazy, Suspense, useEffect, useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import { useEditorStore } from '../editor/state/editorStore';
import { PANEL_MOTION_MS, useAgentPanel } from './panelStore';

const PagePanel = lazy(() => import('./PagePanel'));

const EASE = 'cubic-bezier(0.22,1,0.36,1)';

/** The slot's frame: the inner panel keeps its width while the slot's own width and opacity move. */
export function slotStyle(shown: boolean, width: number): CSSProperties {
  return {
    width: shown ? width : 0,
    opacity: shown ? 1 : 0,
    transition: `width ${PANEL_MOTION_MS}ms ${EASE}, opacity ${PANEL_MOTION_MS}ms ${EASE}`,
    pointerEvents: shown ? 'auto' : 'none',
  };
}

/** `navigate` moves the area's own router (site tools open the studios). */
export function AgentPanelSlot({ navigate }: { navigate: (path: string) => void }) {
  const { panelOpen, panelMounted, panelClosing, width } = useAgentPanel();
  const requested = useEditorStore((state) => state.agentPanelRequested);
  const frame = useRef<HTMLDivElement>(null);
  const [entered, setEntered] = useState(false);
  useEffect(() => {
    if (requested) useAgentPanel.getState().openPanel();
  }, [requested]);
  // the first open starts from the closed frame: lay it out once, then let it grow
  useLayoutEffect(() => {
    if (!panelMounted || entered) return;
    void frame.current?.offsetWidth;
    setEntered(true);
  }, [panelMounted, entered]);
  if (!panelMounted) return null;
  const shown = panelOpen && entered;
  return (
    <div
      ref={frame}
      data-testid="agent-panel-slot"
      data-state={panelOpen ? 'open' : panelClosing ? 'closing' : 'closed'}
      aria-hidden={!panelOpen}
      inert={!panelOpen}
      className="fixed inset-y-0 right-0 z-[60] flex justify-start overflow-hidden shadow-2xl"
      style={slotStyle(shown, width)}
    >
      <Suspense fallback={null}>
        <PagePanel navigate={navigate} />
      </Suspense>
    </div>
  );
}
