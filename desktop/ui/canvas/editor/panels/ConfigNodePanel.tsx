import { useMemo } from 'react';
import { useAiConfig } from '../../ai/configStore';
import type { CanvasNode, CanvasRecord } from '../../documents/types';
import { panelGuard, Pills } from '../../settings/SettingsControls';
import { Composer } from '../composer/Composer';
import { inputsOf, resourceKind } from '../generation/inputs';
import { effectiveParams, modeOf, paramTexts, type GenerationMode } from '../generation/params';
import { syncPlaceholders } from '../generation/syncPlaceholders';
import { stopNode } from '../generation/stop';
import { useRunningStore } from '../generation/taskRegistry';
import { updateNode } from '../state/canvasEdits';
import { useEditorStore } from '../state/editorStore';
import { ModelSettings, RunButton } from './ModelSettings';
import { canStartConfig, mentionEntries, MODEL_FIELDS } from './panelValues';

const MODES: { value: GenerationMode; label: string }[] = [
  { value: 'image', label: '生图' },
  { value: 'text', label: '文本' },
  { value: 'video', label: '视频' },
  { value: 'audio', label: '音频' },
];

function InputCounts({ record, node }: { record: CanvasRecord; node: CanvasNode }) {
  const counts = useMemo(() => {
    const tally = { text: 0, image: 0, video: 0, audio: 0 };
    for (const input of inputsOf(record, node.id)) {
      const kind = resourceKind(input);
      if (kind) tally[kind] += 1;
    }
    return tally;
  }, [record, node.id]);
  return (
    <div className="flex flex-wrap gap-x-3 text-xs text-[var(--ic-muted)]" data-testid="config-input-counts">
      <span>提示词 {counts.text} 个</span>
      <span>参考图 {counts.image} 张</span>
      <span>参考视频 {counts.video} 个</span>
      <span>参考音频 {counts.audio} 个</span>
    </div>
  );
}

/** The config node's panel: mode, inputs, model and the mode's settings. */
export function ConfigNodePanel({ record, node, readOnly }: { record: CanvasRecord; node: CanvasNode; readOnly: boolean }) {
  const config = useAiConfig();
  const runGeneration = useEditorStore((s) => s.runGeneration);
  const running = useRunningStore((s) => s.running === node.id);
  const mode = modeOf(node);
  const model = typeof node.metadata.model === 'string' && node.metadata.model ? node.metadata.model : String(config[MODEL_FIELDS[mode]] ?? '');
  const values = node.metadata as Record<string, string | undefined>;
  const write = (field: string, value: string) => {
    if (readOnly || values[field] === value) return;
    updateNode(record.id, node.id, (n) => ({ ...n, metadata: { ...n.metadata, [field]: value } }));
    if (field === 'generationMode' || field === 'count') syncPlaceholders(record.id, node.id);
  };
  return (
    <aside
      {...panelGuard}
      data-testid="config-node-panel"
      data-canvas-shortcuts-ignore=""
      className="absolute right-3 top-16 z-20 flex max-h-[calc(100%-76px)] w-80 flex-col gap-3 overflow-y-auto rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg"
    >
      <Pills options={MODES} value={mode} onPick={(v) => write('generationMode', v)} testId="config-mode" />
      <InputCounts record={record} node={node} />
      <Composer
        value={String(node.metadata.composerContent ?? '')}
        entries={mentionEntries(record, node.id)}
        onChange={(text) => write('composerContent', text)}
      />
      <ModelSettings
        config={config}
        mode={mode}
        model={model}
        values={values}
        inherited={paramTexts(effectiveParams(mode, node, config, record.generationDefaults))}
        onChange={write}
        testId="config-model"
      />
      <RunButton
        running={running}
        disabled={readOnly || !runGeneration || !canStartConfig(mode, String(node.metadata.composerContent ?? ''), inputsOf(record, node.id))}
        label="开始生成"
        onRun={() => runGeneration?.(record.id, { nodeId: node.id, mode, prompt: String(node.metadata.composerContent ?? '') })}
        onStop={() => void stopNode(record.id, node.id)}
      />
    </aside>
  );
}
