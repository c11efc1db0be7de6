import { lazy, Suspense, useEffect, useState } from 'react';
import { Route, Router, Switch, useLocation } from 'wouter';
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

const EditorPage = lazy(() => import('./editor/EditorPage'));
const RunBoardPage = lazy(() => import('./workflow/RunBoardPage'));
const AssetsPage = lazy(() => import('./assets/AssetsPage'));

function Editor({ params }: { params: { id: string } }) {
  // the open time is measured from the route change, the editor's own chunk included
  useState(() => performance.mark('canvas-open-start'));
  return (
    <Suspense fallback={<div data-testid="canvas-editor-loading" className="h-full" />}>
      <EditorPage params={params} />
    </Suspense>
  );
}

/** Until the library lands, the saved canvases are reachable by title. */
function CanvasLinks() {
  const [, navigate] = useLocation();
  const projects = useCanvasStore((state) => state.projects);
  if (projects.length === 0) return null;
  return (
    <ul data-testid="canvas-links" className="flex max-h-64 flex-col gap-1 overflow-y-auto text-sm">
      {projects.map((project) => (
        <li key={project.id}>
          <button type="button" className="rounded px-2 py-1 hover:bg-accent" onClick={() => navigate(`/canvas/${encodeURIComponent(project.id)}`)}>
            {project.title || '未命名画布'}
          </button>
        </li>
      ))}
    </ul>
  );
}

function Pending() {
  const [, navigate] = useLocation();
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 text-muted-foreground">
      <h1 className="text-lg">内容创作</h1>
      <button type="button" className="rounded-md border border-border px-3 py-1.5 text-sm hover:bg-accent" onClick={() => navigate('/config')}>
        配置与用户偏好
      </button>
      <CanvasLinks />
    </div>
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
          <Route component={Pending} />
        </Switch>
      </Router>
      <ConfigDialog />
      <ImageToolSlot />
    </div>
  );
}
