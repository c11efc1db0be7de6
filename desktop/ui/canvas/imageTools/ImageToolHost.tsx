// Mounted lazily by the editor: shows the open image tool's dialog for its node.
import { useCanvasStore } from '../documents/canvasStore';
import { AngleDialog } from './AngleDialog';
import { CropDialog } from './CropDialog';
import { MaskEditDialog } from './MaskEditDialog';
import { SplitDialog } from './SplitDialog';
import { ToolDialog } from './ToolDialog';
import { closeImageTool, useImageToolStore } from './toolStore';
import { UpscaleDialog } from './UpscaleDialog';

export default function ImageToolHost() {
  const { tool, canvasId, nodeId } = useImageToolStore();
  const node = useCanvasStore((s) => s.projects.find((p) => p.id === canvasId)?.nodes.find((n) => n.id === nodeId));
  if (!tool || !canvasId) return null;
  if (tool === 'superResolution')
    return (
      <ToolDialog title="AI 超分" testId="super-resolution-dialog" onClose={closeImageTool}>
        <p className="text-sm text-muted-foreground">暂未实现</p>
      </ToolDialog>
    );
  if (!node) return null;
  // Each dialog starts afresh for every node and picture.
  const key = `${node.id}|${node.metadata.storageKey ?? ''}|${node.metadata.content ?? ''}`;
  if (tool === 'crop') return <CropDialog key={key} canvasId={canvasId} node={node} onClose={closeImageTool} />;
  if (tool === 'split') return <SplitDialog key={key} canvasId={canvasId} node={node} onClose={closeImageTool} />;
  if (tool === 'maskEdit') return <MaskEditDialog key={key} canvasId={canvasId} node={node} onClose={closeImageTool} />;
  if (tool === 'angle') return <AngleDialog key={key} canvasId={canvasId} node={node} onClose={closeImageTool} />;
  return <UpscaleDialog key={key} canvasId={canvasId} node={node} onClose={closeImageTool} />;
}
