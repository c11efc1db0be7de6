import { lazy, Suspense, useEffect, useState } from 'react';
import { Route, Router, Switch } from 'wouter';
import { memoryLocation } from 'wouter/memory-location';
import { useUiStore } from '../shell/state';
import './area/accountHooks';
import { applyPendingAddressImport } from './area/applyAddressImport';
import { OfflineHint } from './area/OfflineHint';
import { installPlatformModelSync } from './ai/platformSync';
import { ConfigDialog } from './config/ConfigDialog';
import { ConfigPage } from './config/ConfigPage';
import { loadCanvasStore, useCanvasStore } from './documents/canvasStore';
import { ImageToolSlot } from './imageTools/ImageToolSlot';
import { LoadingShell } from './pages/LoadingShell';
import { AgentPanelSlot } from './agent/AgentPanelSlot';

const EditorPage = lazy(() => import('./editor/EditorPage'));
const RunBoardPage = lazy(() => import('./workflow/RunBoardPage'));
const AssetsPage = lazy(() => import('./assets/AssetsPage'));
const Landing = lazy(() => import('./pages/Landing'));
const CanvasRoute = lazy(() => import('./pages/CanvasRoute'));
const PromptCentrePage = lazy(() => import('./pages/PromptCentrePage'));
const NotFound = lazy(() => import('./pages/NotFound'));
const ImageWorkbench = lazy(() => import('./workbench/ImageWorkbench'));
const VideoWorkbench = lazy(() => import('./workbench/VideoWorkbench'));

function Editor({ params }: { params: { id: string } }) {
  // the open time is measured from the route change, the editor's own chunk included
  useState(() => performance.mark('canvas-open-start'));
  return (
    <Suspense fallback={<LoadingShell />}>
      <EditorPage params={params} />
    </Suspense>
  );
}

/** The media-generation area: its own in-memory routes, kept while the tab is hidden. */
export default function CanvasArea() {
  const [location] = useState(() => memoryLocation({ path: '/' }));
  const dark = useUiStore((state) => state.theme === 'dark');

  useEffect(() => installPlatformModelSync(), []);
  useEffect(() => void applyPendingAddressImport(), []);
  useEffect(() => {
    const { hydrated, loadError } = useCanvasStore.getState();
    if (!hydrated && !loadError) void loadCanvasStore();
  }, []);

  return (
    <div data-testid="canvas-area" data-kit-theme={dark ? 'infinite-canvas-dark' : 'infinite-canvas-light'} className={`canvas-root h-full overflow-y-auto bg-background text-foreground ${dark ? 'dark' : ''}`}>
      <OfflineHint />
      <Router hook={location.hook}>
        <Switch>
          <Route path="/config" component={ConfigPage} />
          <Route path="/canvas/:id" component={Editor} />
          <Route path="/runs">{() => <Suspense fallback={null}><RunBoardPage /></Suspense>}</Route>
          <Route path="/assets">{() => <Suspense fallback={null}><AssetsPage /></Suspense>}</Route>
          <Route path="/">{() => <Suspense fallback={null}><Landing /></Suspense>}</Route>
          <Route path="/canvas">{() => <Suspense fallback={null}><CanvasRoute /></Suspense>}</Route>
          <Route path="/image">{() => <Suspense fallback={null}><ImageWorkbench /></Suspense>}</Route>
          <Route path="/video">{() => <Suspense fallback={null}><VideoWorkbench /></Suspense>}</Route>
          <Route path="/prompts">{() => <Suspense fallback={null}><PromptCentrePage /></Suspense>}</Route>
          <Route>{() => <Suspense fallback={null}><NotFound /></Suspense>}</Route>
        </Switch>
      </Router>
      <ConfigDialog />
      <ImageToolSlot />
      <AgentPanelSlot navigate={location.navigate} />
    </div>
  );
}
