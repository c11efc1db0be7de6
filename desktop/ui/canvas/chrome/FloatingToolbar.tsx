// The bar over a single selected node: the image quick tools, or the node type's own items.
import { lazy, Suspense, useEffect, useRef, useState } from 'react';
import { notices } from '../../shell/state';
import type { CanvasNode } from '../documents/types';
import { toScreen } from '../editor/board/viewport';
import { replaceNodeMedia } from '../editor/board/importMedia';
import { generateFromText } from '../editor/generation/generateFromText';
import { retryImage } from '../editor/generation/imageRun';
import { updateNode } from '../editor/state/canvasEdits';
import { useEditorStore } from '../editor/state/editorStore';
import { openImageTool } from '../imageTools/toolStore';
import { PluginToolbarItems } from '../plugins/PluginToolbarItems';
import { useChromeStore } from './chromeStore';
import { nodeBarItems, steppedFont, usesQuickTools, type BarItem } from './nodeItems';
import { copyPrompt, downloadNode, removeNode, saveNodeAsset } from './nodeCommands';
import { BASE_ITEMS, QUICK_TOOLS, quickToolText, loadQuickTools } from './quickTools';
import { CANVAS_RESOURCE_KINDS, resourceContent } from './resourceInsert';
import { ToolbarButton } from './ToolbarButton';
import { ToolIcon } from './ToolIcon';

const ResourcePicker = lazy(() => import('../../shared/resourcePicker/ResourcePicker').then((m) => ({ default: m.ResourcePicker })));

const GAP = 14;
const ACCEPT: Record<string, string> = { image: 'image/*', video: 'video/*', audio: 'audio/*' };

export interface ToolbarActions {
  /** "生成" on an empty media node: the workflow from it. */
  generate?: (nodeId: string) => void;
}

function imageItems(node: CanvasNode, ids: string[]): BarItem[] {
  const free = !!node.metadata.freeResize;
  const quick = QUICK_TOOLS.filter((t) => ids.includes(t.id)).map((t) => ({ id: t.id, ...quickToolText(t, free) }));
  const base = nodeBarItems(node).filter((item) => (BASE_ITEMS as readonly string[]).includes(item.id));
  return [...quick, ...base];
}

async function runTool(canvasId: string, node: CanvasNode, id: string, upload: () => void, pickResource: () => void, actions: ToolbarActions) {
  const ops = () => import('../imageTools/operations');
  switch (id) {
    case 'info':
      return useChromeStore.setState({ infoNodeId: node.id });
    case 'delete':
      return removeNode(canvasId, node.id);
    case 'retry':
      return retryImage(canvasId, node.id);
    case 'saveAsset':
      return saveNodeAsset(node);
    case 'download':
      return downloadNode(node);
    case 'edit':
    case 'editText':
    case 'config':
      return useEditorStore.setState({ dialogNodeId: node.id });
    case 'generate':
      return node.type === 'text' ? generateFromText(canvasId, node.id) : actions.generate?.(node.id);
    case 'decreaseFont':
    case 'increaseFont':
      return updateNode(canvasId, node.id, (n) => ({ ...n, metadata: { ...n.metadata, fontSize: steppedFont(n.metadata.fontSize, id === 'increaseFont' ? 2 : -2) } }));
    case 'uploadImage':
    case 'uploadVideo':
    case 'uploadAudio':
    case 'replace':
      return upload();
    case 'importResource':
      return pickResource();
    case 'copyPrompt':
      return copyPrompt(node);
    case 'resize':
      return updateNode(canvasId, node.id, (n) => ({ ...n, metadata: { ...n.metadata, freeResize: !n.metadata.freeResize } }));
    case 'reversePrompt': {
      const problem = (await ops()).reversePrompt(canvasId, node);
      return problem && notices.error(problem);
    }
    case 'tailFrameNextShot': {
      const problem = await (await ops()).nextShot(canvasId, node);
      return problem && notices.error(problem);
    }
    case 'crop':
    case 'split':
    case 'upscale':
    case 'maskEdit':
    case 'angle':
      return openImageTool(id, canvasId, node.id);
    case 'superResolve':
      return openImageTool('superResolution', canvasId, node.id);
    case 'view':
      return useChromeStore.setState({ viewNodeId: node.id });
  }
}

/** Keeps the bar 14 px above the node's top edge, centred, while the view moves. */
function useFollowNode(node: CanvasNode, bar: React.RefObject<HTMLDivElement | null>) {
  useEffect(() => {
    let frame = 0;
    const place = () => {
      const view = useEditorStore.getState().readViewport?.();
      const element = bar.current;
      if (view && element) {
        const top = toScreen(view, node.position);
        const centre = top.x + (node.width * view.k) / 2;
        element.style.transform = `translate(${Math.round(centre - element.offsetWidth / 2)}px, ${Math.round(top.y - GAP - element.offsetHeight)}px)`;
      }
      frame = requestAnimationFrame(place);
    };
    place();
    return () => cancelAnimationFrame(frame);
  }, [node, bar]);
}

export function FloatingToolbar({ canvasId, node, readOnly, actions }: { canvasId: string; node: CanvasNode; readOnly: boolean; actions: ToolbarActions }) {
  const bar = useRef<HTMLDivElement>(null);
  const file = useRef<HTMLInputElement>(null);
  const [picking, setPicking] = useState(false);
  // read afresh each time the customise dialog closes
  useChromeStore((s) => s.customiseOpen);
  const quickChoice = loadQuickTools(localStorage);
  useFollowNode(node, bar);
  if (readOnly || node.type === 'group') return null;
  const quick = usesQuickTools(node);
  const items = quick ? imageItems(node, quickChoice.ids) : nodeBarItems(node);
  const labels = !quick || quickChoice.showLabels;
  const upload = () => file.current?.click();
  return (
    <div
      ref={bar}
      data-testid="node-toolbar"
      data-canvas-no-zoom=""
      className="absolute left-0 top-0 z-30 flex items-center gap-0.5 whitespace-nowrap rounded-lg border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-1 text-xs text-[var(--ic-text)] shadow-md"
      onPointerDown={(e) => e.stopPropagation()}
    >
      {items.map((item) => (
        <ToolbarButton
          key={item.id}
          tool={item.id}
          title={item.title}
          label={item.label}
          icon={<ToolIcon id={item.id} />}
          showLabel={labels}
          onClick={() => void runTool(canvasId, node, item.id, upload, () => setPicking(true), actions)}
        />
      ))}
      <PluginToolbarItems canvasId={canvasId} node={node} labels={labels} />
      {quick && (
        <button type="button" title="配置快捷工具" className="rounded px-2 py-1 hover:bg-[var(--ic-hover)]" onClick={() => useChromeStore.setState({ customiseOpen: true })}>
          更多
        </button>
      )}
      <input
        ref={file}
        type="file"
        hidden
        accept={ACCEPT[node.type] ?? ''}
        onChange={(e) => {
          const picked = e.target.files?.[0];
          e.target.value = '';
          if (picked && ACCEPT[node.type]) void replaceNodeMedia(canvasId, node.id, picked, picked.name, node.type as 'image').catch(() => notices.error('文件保存失败'));
        }}
      />
      {picking && (
        <Suspense fallback={null}>
          <ResourcePicker
            addedIds={[]}
            kinds={CANVAS_RESOURCE_KINDS}
            onClose={() => setPicking(false)}
            onConfirm={(files) => {
              setPicking(false);
              const insert = resourceContent(files, node.type);
              if (insert) updateNode(canvasId, node.id, (n) => ({ ...n, title: insert.title, metadata: { ...n.metadata, ...insert.metadata } }));
            }}
          />
        </Suspense>
      )}
    </div>
  );
}
