import { useState } from 'react';
import { notices } from '../../shell/state';
import { readAiConfig, useAiConfig } from '../ai/configStore';
import { ModelPicker } from '../ai/ModelPicker';
import { modelLimits } from '../ai/models';
import type { CanvasNode, CanvasRecord } from '../documents/types';
import { cancelTasksFrom, useRunningStore } from '../editor/generation/taskRegistry';
import { isMediaContent, referrerPolicyFor } from '../editor/nodes/mediaContent';
import { updateNode } from '../editor/state/canvasEdits';
import { panelGuard } from '../settings/SettingsControls';
import { resolutionAfterModelChange, resolutionsOf } from './resolution';
import { assembleShotPrompt } from './shotPrompt';
import { hasVideo, SHOT_SCENES, SHOT_TYPES, shotCast, twoDigits } from './shotNodes';
import { generateShotVideo, shotReferences } from './shotVideo';
import { extractSubtitle } from './extractSubtitle';

const SIZES: [string, string][] = [
  ['16:9', '16:9 横屏'],
  ['9:16', '9:16 竖屏'],
  ['2:3', '2:3'],
  ['3:4', '3:4'],
];

const field = 'rounded-md border border-[var(--ic-node-border)] bg-transparent px-2 py-1 text-sm';
const label = 'flex flex-col gap-1 text-xs text-[var(--ic-muted)]';

/** "镜头设置 · NN": the shot's settings, its assembled prompt and its own video generation. */
export function ShotPanel({ record, shot, readOnly, onClose }: { record: CanvasRecord; shot: CanvasNode; readOnly: boolean; onClose(): void }) {
  const config = useAiConfig();
  const loading = shot.metadata.status === 'loading';
  const running = useRunningStore((s) => s.running === shot.id) || loading;
  const [extracting, setExtracting] = useState(false);
  const m = shot.metadata;
  const text = (key: string): string => (typeof m[key] === 'string' ? (m[key] as string) : '');
  const write = (patch: Record<string, unknown>) => {
    if (!readOnly) updateNode(record.id, shot.id, (n) => ({ ...n, metadata: { ...n.metadata, ...patch } }));
  };
  const cast = shotCast(shot.id, record.nodes, record.connections);
  const model = text('model') || config.videoModel;
  const limits = model ? modelLimits(config, model) : undefined;
  const content = text('content');

  const extract = async () => {
    setExtracting(true);
    const outcome = await extractSubtitle(readAiConfig(), text('shotDialogue'));
    setExtracting(false);
    if (!outcome.ok) return notices.error(outcome.message);
    write({ shotSubtitle: outcome.subtitle });
    notices.success(outcome.subtitle ? '字幕已提取' : '这一镜无字幕');
  };

  return (
    <aside
      {...panelGuard}
      data-testid="shot-panel"
      data-canvas-shortcuts-ignore=""
      className="absolute bottom-[400px] left-1/2 z-20 flex max-h-[calc(100%-416px)] w-96 -translate-x-1/2 flex-col gap-3 overflow-y-auto rounded-xl border border-[var(--ic-node-border)] bg-[var(--ic-toolbar-panel)] p-3 text-[var(--ic-text)] shadow-lg"
    >
      <header className="flex items-center">
        <span className="font-semibold">镜头设置 · {twoDigits(m.shotNumber)}</span>
        <span className="flex-1" />
        <button type="button" aria-label="关闭" onClick={onClose}>
          ×
        </button>
      </header>
      {hasVideo(m) && isMediaContent(content) && (
        <label className={label}>
          本镜成片
          <video src={content} controls className="w-full rounded" {...{ referrerPolicy: referrerPolicyFor(content) }} />
        </label>
      )}
      <label className={label}>
        景别
        <select className={field} value={text('shotType') || '中景'} disabled={readOnly} onChange={(e) => write({ shotType: e.target.value })}>
          {SHOT_TYPES.map((t) => (
            <option key={t}>{t}</option>
          ))}
        </select>
      </label>
      <label className={label}>
        内/外景
        <select className={field} value={text('shotScene') || '内景'} disabled={readOnly} onChange={(e) => write({ shotScene: e.target.value })}>
          {SHOT_SCENES.map((t) => (
            <option key={t}>{t}</option>
          ))}
        </select>
      </label>
      <label className={label}>
        时长(秒)
        <input
          className={field}
          type="number"
          min={1}
          max={600}
          placeholder="5"
          disabled={readOnly}
          value={typeof m.shotDuration === 'number' ? m.shotDuration : ''}
          onChange={(e) => {
            const value = e.target.valueAsNumber;
            write({ shotDuration: Number.isFinite(value) ? Math.min(600, Math.max(1, Math.round(value))) : undefined });
          }}
        />
      </label>
      <label className={label}>
        台词 / 画面动作
        <textarea className={field} rows={3} placeholder="这一镜发生什么、角色说什么…" disabled={readOnly} value={text('shotDialogue')} onChange={(e) => write({ shotDialogue: e.target.value })} />
      </label>
      <label className={label}>
        <span className="flex items-center">
          字幕(不参与生成,导出为 SRT)
          <span className="flex-1" />
          <button type="button" title="AI 从台词/画面动作里提取说出口的台词" disabled={readOnly || extracting} onClick={() => void extract()}>
            {extracting ? '正在提取字幕…' : '提取'}
          </button>
        </span>
        <textarea className={field} rows={2} placeholder="这一镜屏幕下方显示的字幕,留空则无" disabled={readOnly} value={text('shotSubtitle')} onChange={(e) => write({ shotSubtitle: e.target.value })} />
      </label>
      <div className="flex flex-wrap gap-x-3 text-xs text-[var(--ic-muted)]" data-testid="shot-counts">
        <span>角色 {cast.characters.length} 个</span>
        <span>场景 {cast.scenes.length} 个</span>
        <span>道具 {cast.props.length} 个</span>
        <span>参考图 {shotReferences(shot.id, record.nodes, record.connections).length} 张</span>
      </div>
      <label className={label}>
        提示词(自动组装)
        <pre className="whitespace-pre-wrap rounded-md bg-black/5 p-2 text-xs text-[var(--ic-text)]">{assembleShotPrompt(shot, cast)}</pre>
      </label>
      <label className={label}>
        画幅尺寸
        <select className={field} value={text('size') || '16:9'} disabled={readOnly} onChange={(e) => write({ size: e.target.value })}>
          {SIZES.map(([value, name]) => (
            <option key={value} value={value}>
              {name}
            </option>
          ))}
        </select>
      </label>
      <div className={label}>
        视频模型
        <ModelPicker
          config={config}
          value={model}
          capability="video"
          testId="shot-model"
          onChange={(id) => write({ model: id, vquality: resolutionAfterModelChange(text('vquality'), modelLimits(config, id)) })}
        />
      </div>
      <label className={label}>
        分辨率
        <select className={field} value={text('vquality') || resolutionsOf(limits)[0]} disabled={readOnly} onChange={(e) => write({ vquality: e.target.value })}>
          {resolutionsOf(limits).map((r) => (
            <option key={r}>{r}</option>
          ))}
        </select>
      </label>
      {m.status === 'error' && typeof m.errorDetails === 'string' && <p className="text-xs text-red-500">{m.errorDetails}</p>}
      {running ? (
        <button type="button" className="rounded-md border border-[var(--ic-node-border)] px-3 py-1.5 text-sm" onClick={() => cancelTasksFrom(shot.id)}>
          停止生成
        </button>
      ) : (
        <button
          type="button"
          data-testid="shot-generate"
          disabled={readOnly}
          className="rounded-md bg-[var(--ic-primary)] px-3 py-1.5 text-sm text-white disabled:opacity-50"
          onClick={() => void generateShotVideo(record.id, shot.id)}
        >
          生成本镜视频
        </button>
      )}
    </aside>
  );
}
