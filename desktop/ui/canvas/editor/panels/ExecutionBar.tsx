import { useAiConfig } from '../../ai/configStore';
import type { CanvasNode, CanvasRecord } from '../../documents/types';
import { panelGuard, Pills } from '../../settings/SettingsControls';
import { Composer } from '../composer/Composer';
import { inputsOf } from '../generation/inputs';
import { effectiveParams, generationOf, modeOf, ownValues, paramTexts, type NodeGeneration } from '../generation/params';
import { emptyNodeBox } from '../generation/presize';
import { stopNode } from '../generation/stop';
import { useRunningStore } from '../generation/taskRegistry';
import { MergeBody } from '../merge/MergeBody';
import { updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { ModelSettings, RunButton } from './ModelSettings';
import { mentionEntries, overrideCount, withOverride } from './panelValues';

const VIDEO_FUNCTIONS = [
  { value: 'generate', label: '生成' },
  { value: 'merge', label: '合并' },
  { value: 'tailframe', label: '尾帧' },
];

/** A media or text node's bar: prompt, model and settings overriding the canvas defaults, and "生成". */
export function ExecutionBar({ record, node, readOnly }: { record: CanvasRecord; node: CanvasNode; readOnly: boolean }) {
  const config = useAiConfig();
  const runGeneration = useEditorStore((s) => s.runGeneration);
  const running = useRunningStore((s) => s.running === node.id);
  const mode = modeOf(node);
  const generation = generationOf(node.metadata);
  const own = ownValues(node) as Record<string, string | undefined>;
  const effective = effectiveParams(mode, node, config, record.generationDefaults);
  const model = effective.model;
  const videoFunction = mode === 'video' ? String(node.metadata.videoFunction || 'generate') : 'generate';
  const writeGeneration = (next: NodeGeneration) => {
    if (!readOnly) updateNode(record.id, node.id, (n) => ({ ...n, metadata: { ...n.metadata, generation: next } }));
  };
  // a new size reshapes the node while it is still empty
  const override = (field: string, value: string) => {
    if (readOnly || own[field] === value) return;
    updateNode(record.id, node.id, (n) => {
      const next = { ...n, metadata: { ...n.metadata, generation: withOverride(generationOf(n.metadata), field, value) } };
      const box = field === 'size' ? emptyNodeBox(next, effectiveParams(mode, next, config, record.generationDefaults).size) : null;
      return box ? { ...next, ...box } : next;
    });
  };
  const prompt = generation.prompt ?? '';
  const blocked = videoFunction === 'tailframe' || (!prompt.trim() && inputsOf(record, node.id).length === 0);
  const overridden = overrideCount(generation);
  return (
    <aside
      {...panelGuard}
      data-testid="execution-bar"
      data-canvas-shortcuts-ignore=""
      className="absolute right-3 top-3 z-20 flex max-h-[calc(100%-24px)] w-80 flex-col gap-3 overflow-y-auto rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg"
    >
      {mode === 'video' && (
        <Pills options={VIDEO_FUNCTIONS} value={videoFunction} testId="video-function" onPick={(v) => !readOnly && updateNode(record.id, node.id, (n) => ({ ...n, metadata: { ...n.metadata, videoFunction: v } }))} />
      )}
      {videoFunction === 'merge' ? (
        <div className="flex flex-col gap-1">
          <div className="text-xs font-medium">视频合并</div>
          <div className="text-[11px] text-[var(--ic-muted)]">把上游视频按顺序拼成一个,拖动调整顺序后点合并</div>
          <div className="h-64">
            <MergeBody node={node} readOnly={readOnly} />
          </div>
        </div>
      ) : (
        <>
          <Composer value={prompt} entries={mentionEntries(record, node.id)} onChange={(text) => text !== prompt && writeGeneration({ ...generationOf(node.metadata), prompt: text })} />
          {videoFunction === 'tailframe' && <p className="text-xs text-[var(--ic-muted)]">取上游视频尾帧续镜(即将支持)</p>}
          <ModelSettings config={config} mode={mode} model={model} values={own} inherited={paramTexts(effective)} onChange={override} testId="execution-model" />
          <RunButton
            running={running}
            disabled={readOnly || !runGeneration || blocked}
            label="生成"
            onRun={() => runGeneration?.(record.id, { nodeId: node.id, mode, prompt })}
            onStop={() => void stopNode(record.id, node.id)}
          />
          {overridden > 0 ? (
            <div className="flex items-center justify-between text-xs text-[var(--ic-muted)]">
              <span>已覆盖 {overridden} 项画布默认</span>
              <button type="button" disabled={readOnly} className="text-[var(--ic-primary)]" onClick={() => writeGeneration({ ...generationOf(node.metadata), paramsOverride: {} })}>
                重置为继承
              </button>
            </div>
          ) : (
            <p className="text-xs text-[var(--ic-muted)]">参数继承画布默认(顶栏「生成默认」可改)</p>
          )}
        </>
      )}
    </aside>
  );
}
