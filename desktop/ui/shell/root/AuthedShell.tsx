// Everything that exists only while signed in to a device.
import { useEffect, useRef } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { api, queryClient } from '../api';
import { useLiveEventHandlers } from '../live';
import { useSessionStore } from '../session';
import { CommandPalette, resetUiStore, useUiStore } from '../state';
import { MainLayout } from '../layout/MainLayout';
import { isPopupWindow, topicFromAddress } from '../layout/popup';
import { useWorkspaceSyncRounds } from '../../chat/workspace/periodicSync';
import { RenderErrorBoundary } from './RenderErrorBoundary';
import { AppLinkHostSlot, ConnectionsSlot, MarketDialogsSlot } from './slots';

function LiveEvents() {
  useLiveEventHandlers();
  return null;
}

// topic windows leave the folder sync to the main window
function WorkspaceSync() {
  useWorkspaceSyncRounds();
  return null;
}

/** A `topic` in the page address (popup topic windows) opens that topic once signed in. */
function useTopicFromAddress(): void {
  const userId = useSessionStore((state) => state.user?.id);
  const opened = useRef(false);
  useEffect(() => {
    const topicId = topicFromAddress();
    if (!topicId || opened.current || userId === undefined) return;
    opened.current = true;
    (api.getTopic(topicId) as Promise<{ id?: string; session_id?: string } | null>)
      .then((topic) => {
        const ui = useUiStore.getState();
        if (topic?.session_id) ui.setActiveSession(String(topic.session_id));
        ui.setActiveTopic(String(topic?.id ?? topicId));
      })
      .catch(() => undefined);
  }, [userId]);
}

export function AuthedShell() {
  useTopicFromAddress();
  // signing out drops the chat target and tab history with the layout
  useEffect(() => () => resetUiStore(), []);
  return (
    <QueryClientProvider client={queryClient}>
      <LiveEvents />
      {!isPopupWindow() && <WorkspaceSync />}
      <RenderErrorBoundary>
        <AppLinkHostSlot />
      </RenderErrorBoundary>
      <RenderErrorBoundary>
        <MainLayout />
      </RenderErrorBoundary>
      <RenderErrorBoundary>
        <ConnectionsSlot />
      </RenderErrorBoundary>
      <RenderErrorBoundary>
        <MarketDialogsSlot />
      </RenderErrorBoundary>
      <CommandPalette />
    </QueryClientProvider>
  );
}
