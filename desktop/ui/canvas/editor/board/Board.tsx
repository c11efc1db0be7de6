import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { notices, useUiStore } from '../../../shell/state';
import { nodeTypeDefinition, nodeTypeSource } from '../../documents/nodeTypes';
import type { CanvasNode, CanvasRecord } from '../../documents/types';
import { stripShotIds, twoDigits } from '../../director/shotNodes';
import { connectionFor, connectionPath, dropTarget, handlePoint, hasConnection, REJECTED_CONFIG_PAIR, REJECTED_PAIR, type HandleType } from '../connections/rules';
import { generateFromText } from '../generation/generateFromText';
import { retryNode } from '../generation/generateNode';
import { NodeBox } from '../nodes/NodeBox';
import { nodeCentredAt, opensDialog } from '../state/addNode';
import { addConnection, editCanvas, editNodes, updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { cullWindow, GridIndex, needsRecull, type CullWindow } from './cull';
import { drawBackground } from './background';
import { EdgeLayer } from './EdgeLayer';
import { hoveredGroup, releaseMemberships } from './groupJoin';
import { addFilesAt } from './importMedia';
import { ConnectionMenu, CreateMenu, NodePicker } from './Menus';
import { Minimap } from './Minimap';
import { resizeBox, type Corner } from './resize';
import { derivedOf } from '../../plugins/derivedData';
import { openPluginPanel, pluginDoubleClick } from '../../plugins/panels/panelRequests';
import { clickSelection, dragSet, isHiddenBatchChild, marqueeSelection } from './selection';
import { useBoardKeys } from './useBoardKeys';
import { addHostFiles, useHostFileDrop } from './useHostFileDrop';
import { PAN_THRESHOLD, rectFromPoints, resetViewport, toScreen, toWorld, VIEWPORT_SETTLE_MS, visibleWorld, wheelZoom, type Point, type Rect, type Viewport } from './viewport';

type Gesture =
  | { kind: 'pan'; start: Point; view: Viewport; moved: boolean }
  | { kind: 'marquee'; start: Point; additive: boolean; initial: string[]; moved: boolean }
  | { kind: 'drag'; start: Point; ids: Set<string>; origins: Map<string, Point>; moved: boolean; clicked: string; screen: Point }
  | { kind: 'resize'; start: Point; id: string; corner: Corner; box: Rect; ratio: number | null }
  | { kind: 'connect'; id: string; handle: HandleType };

/** Below this scale nodes draw as plain frames: 14 px text would be under 3.5 px. */
const FAR_SCALE = 0.25;
const NO_ZOOM = '[data-canvas-no-zoom],[role="dialog"],[role="menu"],[data-radix-popper-content-wrapper]';

export interface BoardProps {
  record: CanvasRecord;
  readOnly: boolean;
  undo(): void;
  redo(): void;
}

/** Keeps the ratio for images (unless free), videos and plug-in types that ask for it. */
function lockedRatio(node: CanvasNode): number | null {
  const keeps = (node.type === 'image' && !node.metadata.freeResize) || node.type === 'video' || nodeTypeDefinition(node.type).keepRatio || derivedOf(node.id)?.keepAspectRatio;
  if (!keeps) return null;
  const { naturalWidth: w, naturalHeight: h } = node.metadata;
  return typeof w === 'number' && typeof h === 'number' && w > 0 && h > 0 ? w / h : node.width / node.height;
}

/** Groups under everything else; hidden batch children and strip shots are not drawn. */
function drawingOrder(nodes: readonly CanvasNode[], onStrip: ReadonlySet<string>): CanvasNode[] {
  const byId = new Map(nodes.map((n) => [n.id, n]));
  const shown = nodes.filter((n) => !isHiddenBatchChild(n, byId) && !onStrip.has(n.id));
  return [...shown.filter((n) => n.type === 'group'), ...shown.filter((n) => n.type !== 'group')];
}

/** The shot whose strip card is under the pointer, if any. */
const shotCardAt = (event: { clientX: number; clientY: number }): string | undefined =>
  document.elementFromPoint?.(event.clientX, event.clientY)?.closest<HTMLElement>('[data-shot-id]')?.dataset.shotId;

function paintBackground(canvas: HTMLCanvasElement | null, mode: string, view: Viewport) {
  if (!canvas) return;
  const ratio = window.devicePixelRatio || 1;
  const width = Math.round(canvas.clientWidth * ratio);
  const height = Math.round(canvas.clientHeight * ratio);
  if (canvas.width !== width || canvas.height !== height) [canvas.width, canvas.height] = [width, height];
  drawBackground(canvas, mode, view, getComputedStyle(canvas).getPropertyValue(mode === 'lines' ? '--ic-grid' : '--ic-dot') || '#c3c8d1');
}

export function Board({ record, readOnly, undo, redo }: BoardProps) {
  const canvasId = record.id;
  const container = useRef<HTMLDivElement>(null);
  const world = useRef<HTMLDivElement>(null);
  const background = useRef<HTMLCanvasElement>(null);
  const marqueeBox = useRef<HTMLDivElement>(null);
  const pending = useRef<SVGPathElement>(null);
  const view = useRef<Viewport>({ x: 0, y: 0, k: 1 });
  const size = useRef({ width: 0, height: 0 });
  const gesture = useRef<Gesture | null>(null);
  const frame = useRef(0);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const spaceHeld = useRef(false);
  const painted = useRef(false);

  const [cull, setCull] = useState<CullWindow | null>(null);
  const cullRef = useRef<CullWindow | null>(null);
  const [settledView, setSettledView] = useState<Rect>({ x: 0, y: 0, width: 0, height: 0 });
  const [highlightGroup, setHighlightGroup] = useState<string | null>(null);
  const [connecting, setConnecting] = useState<string | null>(null);
  const [edgeMenu, setEdgeMenu] = useState<Point | null>(null);

  const selected = useEditorStore((s) => s.selectedNodeIds);
  const selectedConnectionId = useEditorStore((s) => s.selectedConnectionId);
  const createMenu = useEditorStore((s) => s.createMenu);
  const nodePicker = useEditorStore((s) => s.nodePicker);
  const minimapOpen = useEditorStore((s) => s.minimapOpen);
  const tool = useEditorStore((s) => s.tool);
  const selectedSet = useMemo(() => new Set(selected), [selected]);

  const onStrip = useMemo(() => stripShotIds(record), [record]);
  const ordered = useMemo(() => drawingOrder(record.nodes, onStrip), [record.nodes, onStrip]);
  const selectable = useMemo(() => (onStrip.size ? record.nodes.filter((n) => !onStrip.has(n.id)) : record.nodes), [record.nodes, onStrip]);
  const boardConnections = useMemo(
    () => (onStrip.size ? record.connections.filter((c) => !onStrip.has(c.fromNodeId) && !onStrip.has(c.toNodeId)) : record.connections),
    [record.connections, onStrip],
  );
  const byId = useMemo(() => new Map(record.nodes.map((n) => [n.id, n])), [record.nodes]);
  const index = useMemo(() => new GridIndex(ordered), [ordered]);
  const visible = useMemo(() => {
    if (!cull) return [];
    const ids = index.query(cull.drawn);
    return ordered.filter((n) => ids.has(n.id));
  }, [index, ordered, cull]);
  const memberCounts = useMemo(() => {
    const counts = new Map<string, number>();
    for (const n of record.nodes) if (typeof n.metadata.groupId === 'string') counts.set(n.metadata.groupId, (counts.get(n.metadata.groupId) ?? 0) + 1);
    return counts;
  }, [record.nodes]);

  const screenPoint = (event: { clientX: number; clientY: number }): Point => {
    const box = container.current!.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  };
  const worldPoint = (event: { clientX: number; clientY: number }) => toWorld(view.current, screenPoint(event));
  const viewCentre = useCallback((): Point => toWorld(view.current, { x: size.current.width / 2, y: size.current.height / 2 }), []);

  /** Writes the view to the DOM only; React renders again only when culling must change. */
  const applyView = useCallback(
    (next: Viewport) => {
      view.current = next;
      const element = world.current;
      if (element) {
        element.style.transform = `translate(${next.x}px, ${next.y}px) scale(${next.k})`;
        element.style.willChange = 'transform';
      }
      paintBackground(background.current, record.backgroundMode, next);
      if (needsRecull(cullRef.current, next, size.current)) {
        cullRef.current = cullWindow(next, size.current);
        setCull(cullRef.current);
      }
      if (settleTimer.current) clearTimeout(settleTimer.current);
      settleTimer.current = setTimeout(() => {
        if (world.current) {
          world.current.style.willChange = '';
          world.current.style.setProperty('--ic-edge-unit', String(1 / view.current.k));
        }
        setSettledView(visibleWorld(view.current, size.current));
        if (!readOnly) editCanvas(canvasId, (latest) => (sameView(latest.viewport, view.current) ? null : { viewport: { ...view.current } }));
      }, VIEWPORT_SETTLE_MS);
    },
    [canvasId, readOnly, record.backgroundMode],
  );

  // first measurement centres the view; a stored viewport then replaces it
  useLayoutEffect(() => {
    const element = container.current!;
    const measure = () => {
      const box = element.getBoundingClientRect();
      const first = size.current.width === 0;
      size.current = { width: box.width, height: box.height };
      if (first) {
        const stored = record.viewport;
        applyView(stored && !sameView(stored, { x: 0, y: 0, k: 1 }) ? stored : resetViewport(size.current));
        setSettledView(visibleWorld(view.current, size.current));
      } else {
        cullRef.current = cullWindow(view.current, size.current);
        setCull(cullRef.current);
        paintBackground(background.current, record.backgroundMode, view.current);
      }
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  const theme = useUiStore((s) => s.theme);
  useEffect(() => paintBackground(background.current, record.backgroundMode, view.current), [record.backgroundMode, theme]);
  useEffect(() => {
    useEditorStore.setState({ readViewport: () => ({ ...view.current }), writeViewport: applyView });
    return () => useEditorStore.setState({ readViewport: null, writeViewport: null });
  }, [applyView]);
  // a viewport written by someone else (the agent's set_viewport) moves the view
  const storedViewport = useRef(record.viewport);
  useEffect(() => {
    if (storedViewport.current === record.viewport) return;
    storedViewport.current = record.viewport;
    if (!sameView(record.viewport, view.current)) applyView(record.viewport);
  }, [record.viewport, applyView]);
  useEffect(() => () => void (settleTimer.current && clearTimeout(settleTimer.current)), []);
  useEffect(() => {
    if (painted.current || visible.length === 0) return;
    painted.current = true;
    performance.mark('canvas-open-painted');
  }, [visible]);

  // React's wheel listener is passive, so Ctrl+wheel would zoom the page
  useEffect(() => {
    const element = container.current!;
    const onWheel = (event: WheelEvent) => {
      if ((event.target as Element).closest(NO_ZOOM)) return;
      event.preventDefault();
      applyView(wheelZoom(view.current, event.deltaY, screenPoint(event)));
    };
    element.addEventListener('wheel', onWheel, { passive: false });
    return () => element.removeEventListener('wheel', onWheel);
  }, [applyView]);

  const schedule = (work: () => void) => {
    cancelAnimationFrame(frame.current);
    frame.current = requestAnimationFrame(work);
  };

  const openDialogFor = (node: CanvasNode) => {
    if (node.type === 'group' || nodeTypeDefinition(node.type).hidePanel) return;
    if (nodeTypeSource(node.type) !== 'builtin') return void openPluginPanel(node.id);
    useEditorStore.setState({ dialogNodeId: node.id });
  };

  const onPointerDown = (event: React.PointerEvent) => {
    if (gesture.current || (event.button !== 0 && event.button !== 1)) return;
    const target = event.target as Element;
    if (target.closest('[data-canvas-no-zoom],[role="menu"],input,textarea,button,video,audio')) return;
    useEditorStore.setState({ createMenu: null, nodePicker: null });
    setEdgeMenu(null);
    const start = worldPoint(event);
    const box = target.closest<HTMLElement>('[data-node-id]');
    const panning = event.button === 1 || useEditorStore.getState().tool === 'hand' || (spaceHeld.current && !box);
    container.current!.setPointerCapture(event.pointerId);
    if (panning) {
      gesture.current = { kind: 'pan', start: screenPoint(event), view: view.current, moved: false };
      return;
    }
    if (!box) {
      const additive = event.shiftKey;
      gesture.current = { kind: 'marquee', start, additive, initial: additive ? selected : [], moved: false };
      return;
    }
    const node = byId.get(box.dataset.nodeId!);
    if (!node) return;
    const handle = (target as HTMLElement).dataset?.handle as HandleType | undefined;
    const corner = (target as HTMLElement).dataset?.resize as Corner | undefined;
    if (readOnly) {
      useEditorStore.setState({ selectedNodeIds: [node.id], selectedConnectionId: null });
      return;
    }
    if (handle) {
      gesture.current = { kind: 'connect', id: node.id, handle };
      setConnecting(node.id);
      drawPending(handlePoint(node, handle), start);
      return;
    }
    if (corner) {
      gesture.current = { kind: 'resize', start, id: node.id, corner, box: { x: node.position.x, y: node.position.y, width: node.width, height: node.height }, ratio: lockedRatio(node) };
      return;
    }
    const nextSelection = clickSelection(selected, node.id, event.shiftKey || event.ctrlKey || event.metaKey);
    useEditorStore.setState({ selectedNodeIds: nextSelection, selectedConnectionId: null });
    const ids = dragSet(record.nodes, nextSelection.includes(node.id) ? nextSelection : []);
    const origins = new Map(record.nodes.filter((n) => ids.has(n.id)).map((n) => [n.id, n.position]));
    gesture.current = { kind: 'drag', start, ids, origins, moved: false, clicked: node.id, screen: screenPoint(event) };
  };

  const drawPending = (from: Point, to: Point) => {
    pending.current?.setAttribute('d', connectionPath(from, to));
  };

  const onPointerMove = (event: React.PointerEvent) => {
    const g = gesture.current;
    if (!g) return;
    const screen = screenPoint(event);
    const point = toWorld(view.current, screen);
    switch (g.kind) {
      case 'pan': {
        const dx = screen.x - g.start.x;
        const dy = screen.y - g.start.y;
        if (!g.moved && Math.abs(dx) < PAN_THRESHOLD && Math.abs(dy) < PAN_THRESHOLD) return;
        g.moved = true;
        applyView({ ...g.view, x: g.view.x + dx, y: g.view.y + dy });
        return;
      }
      case 'marquee': {
        g.moved = true;
        const rect = rectFromPoints(g.start, point);
        const a = toScreen(view.current, g.start);
        Object.assign(marqueeBox.current!.style, { display: 'block', left: `${Math.min(a.x, screen.x)}px`, top: `${Math.min(a.y, screen.y)}px`, width: `${Math.abs(a.x - screen.x)}px`, height: `${Math.abs(a.y - screen.y)}px` });
        schedule(() => useEditorStore.setState({ selectedNodeIds: marqueeSelection(selectable, rect, g.additive, g.initial) }));
        return;
      }
      case 'drag': {
        if (!g.moved && Math.abs(screen.x - g.screen.x) < PAN_THRESHOLD && Math.abs(screen.y - g.screen.y) < PAN_THRESHOLD) return;
        if (!g.moved) {
          g.moved = true;
          useEditorStore.setState({ isDragging: true });
        }
        const dx = point.x - g.start.x;
        const dy = point.y - g.start.y;
        schedule(() => {
          editNodes(canvasId, (nodes) => {
            const moved = nodes.map((n) => {
              const origin = g.origins.get(n.id);
              return origin ? { ...n, position: { x: origin.x + dx, y: origin.y + dy } } : n;
            });
            setHighlightGroup(hoveredGroup(moved, g.ids)?.id ?? null);
            return moved;
          });
        });
        return;
      }
      case 'resize': {
        const box = resizeBox(g.box, g.corner, point.x - g.start.x, point.y - g.start.y, g.ratio);
        schedule(() => updateNode(canvasId, g.id, (n) => ({ ...n, position: { x: box.x, y: box.y }, width: box.width, height: box.height })));
        return;
      }
      case 'connect': {
        const node = byId.get(g.id);
        if (node) drawPending(handlePoint(node, g.handle), point);
        return;
      }
    }
  };

  const finish = (event: { clientX: number; clientY: number } | null) => {
    const g = gesture.current;
    gesture.current = null;
    cancelAnimationFrame(frame.current);
    if (!g) return;
    const point = event ? worldPoint(event) : null;
    switch (g.kind) {
      case 'pan':
        if (!g.moved) useEditorStore.setState({ selectedNodeIds: [], selectedConnectionId: null });
        return;
      case 'marquee':
        marqueeBox.current!.style.display = 'none';
        if (!g.moved) useEditorStore.setState({ selectedNodeIds: g.additive ? g.initial : [], selectedConnectionId: null, dialogNodeId: null });
        else if (point) useEditorStore.setState({ selectedNodeIds: marqueeSelection(selectable, rectFromPoints(g.start, point), g.additive, g.initial) });
        return;
      case 'drag': {
        setHighlightGroup(null);
        if (!g.moved) {
          const node = byId.get(g.clicked);
          if (node && useEditorStore.getState().selectedNodeIds.length === 1) openDialogFor(node);
          return;
        }
        if (point) {
          const dx = point.x - g.start.x;
          const dy = point.y - g.start.y;
          editNodes(canvasId, (nodes) =>
            releaseMemberships(
              nodes.map((n) => {
                const origin = g.origins.get(n.id);
                return origin ? { ...n, position: { x: origin.x + dx, y: origin.y + dy } } : n;
              }),
              g.ids,
            ),
          );
        }
        useEditorStore.setState({ isDragging: false });
        return;
      }
      case 'resize':
        if (point) {
          const box = resizeBox(g.box, g.corner, point.x - g.start.x, point.y - g.start.y, g.ratio);
          updateNode(canvasId, g.id, (n) => ({ ...n, position: { x: box.x, y: box.y }, width: box.width, height: box.height }));
        }
        return;
      case 'connect': {
        pending.current?.setAttribute('d', '');
        setConnecting(null);
        const start = byId.get(g.id);
        if (!point || !start || !event) return;
        const card = shotCardAt(event);
        if (card) return linkToShot(start, byId.get(card), g.handle);
        const outcome = dropTarget(visible, start, g.handle, point, view.current.k);
        if (outcome.kind === 'cancel') notices.info(REJECTED_PAIR);
        else if (outcome.kind === 'node') connect(outcome.direction.from, outcome.direction.to);
        else useEditorStore.setState({ createMenu: { screen: screenPoint(event), world: point, source: { nodeId: start.id, handle: g.handle } } });
        return;
      }
    }
  };

  const connect = (from: string, to: string) =>
    addConnection(canvasId, { id: `connection-${Date.now()}-${Math.random().toString(36).slice(2, 7)}`, fromNodeId: from, toNodeId: to });

  /** A connection dropped on a shot's card on the strip. */
  const linkToShot = (start: CanvasNode, shot: CanvasNode | undefined, handle: HandleType) => {
    const direction = connectionFor(start, shot, handle);
    if (!shot || !direction) return notices.info(REJECTED_PAIR);
    if (!hasConnection(record.connections, direction)) connect(direction.from, direction.to);
    notices.success(`已关联到镜头 ${twoDigits(shot.metadata.shotNumber)}`);
  };

  // a cancelled pointer or a lost window ends whatever was going on, keeping what it did
  useEffect(() => {
    const onBlur = () => {
      spaceHeld.current = false;
      finish(null);
    };
    window.addEventListener('blur', onBlur);
    return () => window.removeEventListener('blur', onBlur);
  });

  const addNode = (type: string, at: Point, source?: { nodeId: string; handle: HandleType }) => {
    const node = nodeCentredAt(type, at);
    if (!editNodes(canvasId, (nodes) => [...nodes, node])) return;
    if (source) {
      const direction = connectionFor(byId.get(source.nodeId), node, source.handle);
      if (direction) connect(direction.from, direction.to);
      else notices.info(REJECTED_CONFIG_PAIR);
    }
    useEditorStore.setState({ selectedNodeIds: [node.id], createMenu: null, nodePicker: null, dialogNodeId: opensDialog(type) ? node.id : null });
  };

  useBoardKeys({ canvasId, readOnly, spaceHeld, viewCentre, undo, redo });
  useHostFileDrop(container, (paths, screen) => !readOnly && void addHostFiles(canvasId, paths, toWorld(view.current, screen)));

  const onRename = useCallback((id: string, title: string) => updateNode(canvasId, id, (n) => (n.title === title ? n : { ...n, title })), [canvasId]);
  const onGenerate = useCallback((id: string) => generateFromText(canvasId, id), [canvasId]);
  const onRetry = useCallback((id: string) => retryNode(canvasId, id), [canvasId]);
  const onSelectEdge = useCallback((id: string, menu: Point | null) => {
    useEditorStore.setState({ selectedConnectionId: id, selectedNodeIds: [] });
    setEdgeMenu(menu && container.current ? { x: menu.x - container.current.getBoundingClientRect().left, y: menu.y - container.current.getBoundingClientRect().top } : null);
  }, []);
  const focused = selected.length === 1 ? selected[0] : null;
  const far = (cull?.k ?? 1) < FAR_SCALE;

  return (
    <div
      ref={container}
      data-testid="canvas-board"
      data-tool={tool}
      className="relative h-full w-full touch-none select-none overflow-hidden bg-[var(--ic-canvas-bg)] outline-none data-[tool=hand]:cursor-grab"
      tabIndex={-1}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={(e) => finish(e)}
      onPointerCancel={() => finish(null)}
      onDoubleClick={(e) => {
        if (readOnly) return;
        // a plug-in node's own double-click handler goes first; its dialog is the default
        const nodeId = (e.target as Element).closest('[data-node-id]')?.getAttribute('data-node-id');
        const node = nodeId ? byId.get(nodeId) : undefined;
        if (node && nodeTypeSource(node.type) !== 'builtin') void pluginDoubleClick(node.id);
        if ((e.target as Element).closest('[data-node-id],[role="menu"],[data-canvas-no-zoom]')) return;
        useEditorStore.setState({ nodePicker: { screen: screenPoint(e), world: worldPoint(e) } });
      }}
      onDragOver={(e) => {
        if (!readOnly && e.dataTransfer.types.includes('Files')) e.preventDefault();
      }}
      onDrop={(e) => {
        if (readOnly || e.dataTransfer.files.length === 0) return;
        e.preventDefault();
        void addFilesAt(canvasId, [...e.dataTransfer.files].map((f) => ({ blob: f, name: f.name })), worldPoint(e));
      }}
    >
      <canvas ref={background} data-testid="canvas-background" className="pointer-events-none absolute inset-0 h-full w-full" />
      <div ref={world} data-testid="canvas-world" className="absolute left-0 top-0 origin-top-left">
        {cull && <EdgeLayer connections={boardConnections} byId={byId} window={cull.drawn} selectedId={selectedConnectionId} focusedNodeId={focused} onSelect={onSelectEdge} />}
        <svg className="pointer-events-none absolute left-0 top-0 overflow-visible" width="1" height="1">
          <path ref={pending} fill="none" stroke="var(--ic-primary)" strokeWidth={2} strokeDasharray="6 4" vectorEffect="non-scaling-stroke" />
        </svg>
        {visible.map((node) => (
          <NodeBox
            key={node.id}
            node={node}
            selected={selectedSet.has(node.id)}
            connecting={connecting !== null}
            highlighted={node.id === highlightGroup}
            memberCount={memberCounts.get(node.id) ?? 0}
            showImageInfo={record.showImageInfo}
            readOnly={readOnly}
            far={far}
            onRename={onRename}
            onRetry={readOnly ? undefined : onRetry}
            onGenerate={readOnly ? undefined : onGenerate}
          />
        ))}
      </div>
      <div ref={marqueeBox} data-testid="canvas-marquee" className="pointer-events-none absolute hidden border border-[var(--ic-primary)] bg-[var(--ic-primary)]/10" />
      {minimapOpen && <Minimap nodes={record.nodes} view={settledView} onCentre={(point) => applyView({ ...view.current, x: size.current.width / 2 - point.x * view.current.k, y: size.current.height / 2 - point.y * view.current.k })} />}
      {createMenu && <CreateMenu at={createMenu.screen} onPick={(type) => addNode(type, createMenu.world, createMenu.source)} onClose={() => useEditorStore.setState({ createMenu: null })} />}
      {nodePicker && <NodePicker at={nodePicker.screen} onPick={(type) => addNode(type, nodePicker.world)} onClose={() => useEditorStore.setState({ nodePicker: null })} />}
      {edgeMenu && selectedConnectionId && (
        <ConnectionMenu
          at={edgeMenu}
          onDelete={() => {
            editCanvas(canvasId, (latest) => ({ connections: latest.connections.filter((c) => c.id !== selectedConnectionId) }));
            setEdgeMenu(null);
          }}
        />
      )}
    </div>
  );
}

const sameView = (a: Viewport, b: Viewport) => a.x === b.x && a.y === b.y && a.k === b.k;
