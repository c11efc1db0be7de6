// Replies whose artifact panel the user closed, for the page's life: a newer reply opens it again.
import { create } from 'zustand';

interface ClosedArtifacts {
  closed: ReadonlySet<string>;
  close: (messageId: string) => void;
}

export const useClosedArtifacts = create<ClosedArtifacts>((set) => ({
  closed: new Set(),
  close: (messageId) => set((state) => ({ closed: new Set(state.closed).add(messageId) })),
}));

export function artifactPanelOpen(artifact: { messageId: string } | null, closed: ReadonlySet<string>): boolean {
  return artifact !== null && !closed.has(artifact.messageId);
}
