// "本次文件": the conversation's files and videos with where they came from and how far the
// video tools got with them, newest first.
import { fileIdFromRawUrl } from '../../shell/api/mediaUrls';
import type { ChatMessage, ToolStep } from '../engine/types';
import { resultText } from '../steps/resultText';

export type MaterialStatus =
  | 'ready' | 'downloading' | 'analyzing' | 'remaking' | 'analyzed' | 'output' | 'too_long' | 'limited' | 'failed' | 'file';

export interface Material {
  key: string;
  fileId: string | null;
  /** a video the tools can take apart */
  video: boolean;
  image: boolean;
  status: MaterialStatus;
  origin: string;
  title: string;
  seconds: number | null;
  shots: number | null;
  percent: number | null;
  step: string;
  eta: number | null;
  message: string;
}

export const STATUS_LABELS: Record<MaterialStatus, string> = {
  ready: '还没拆', downloading: '下载中', analyzing: '拆解中', remaking: '照着拍中', analyzed: '拆好了',
  output: '成片', too_long: '超过 3 分钟', limited: '稍后再试', failed: '这次没拆成', file: '',
};

export const STATUS_TONES: Record<MaterialStatus, 'neutral' | 'blue' | 'green' | 'violet' | 'amber'> = {
  ready: 'neutral', downloading: 'blue', analyzing: 'blue', remaking: 'blue', analyzed: 'green',
  output: 'violet', too_long: 'neutral', limited: 'amber', failed: 'amber', file: 'neutral',
};

export const ANALYSIS_STEPS = ['准备视频', '听台词', '看画面', '整理拆解'];

/** Seconds left, rounded to fives and never under five. */
export const etaSeconds = (eta: number) => Math.max(5, Math.round(eta / 5) * 5);

const FILE_REF = /file:([A-Za-z0-9_-]+)/g;

function blank(key: string, fileId: string | null, origin: string, status: MaterialStatus): Material {
  return { key, fileId, video: false, image: false, status, origin, title: '', seconds: null, shots: null, percent: null, step: '', eta: null, message: '' };
}

function record(value: unknown): Record<string, unknown> | null {
  if (typeof value === 'string') {
    try {
      return record(JSON.parse(value));
    } catch {
      return null;
    }
  }
  return value && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
}

const fileIdOf = (value: unknown): string | null => {
  if (typeof value !== 'string') return null;
  const text = value.trim();
  if (text.startsWith('file:')) return text.slice(5) || null;
  return fileIdFromRawUrl(text) ?? (/^[A-Za-z0-9_-]+$/.test(text) ? text : null);
};

const number = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

/** Where a failed video step leaves its video. */
export function failureStatus(step: ToolStep): { status: MaterialStatus; message: string } {
  const result = record(step.result);
  const text = resultText(step.result).replace(/^err=\s*/, '');
  if (result?.code === 'video_quota_exceeded' || /频繁|次数|用完了/.test(text)) return { status: 'limited', message: text };
  if (/超过\s*\d+\s*分钟|太长/.test(text)) return { status: 'too_long', message: text };
  return { status: 'failed', message: text };
}

class Materials {
  private byKey = new Map<string, Material>();

  entry(key: string, make: () => Material): Material {
    let found = this.byKey.get(key);
    if (!found) {
      found = make();
      this.byKey.set(key, found);
    }
    return found;
  }

  file(fileId: string, origin: string, status: MaterialStatus): Material {
    return this.entry(`file:${fileId}`, () => blank(`file:${fileId}`, fileId, origin, status));
  }

  drop(key: string) {
    this.byKey.delete(key);
  }

  get(key: string) {
    return this.byKey.get(key);
  }

  newestFirst(): Material[] {
    return [...this.byKey.values()].reverse();
  }
}

const BEYOND_READY: MaterialStatus[] = ['analyzing', 'analyzed', 'remaking', 'output'];

function douyinFetch(step: ToolStep, materials: Materials) {
  const args = record(step.args);
  const fetchKey = `fetch:${step.id || String(args?.url ?? args?.link ?? '')}`;
  const text = resultText(step.result);
  const fileId = step.status === 'success' ? /file:([A-Za-z0-9_-]+)/.exec(text)?.[1] : undefined;
  if (fileId) {
    materials.drop(fetchKey);
    const video = materials.file(fileId, '来自抖音', 'ready');
    video.video = true;
    video.title ||= /《([^》]+)》/.exec(text)?.[1] ?? '';
    video.seconds ??= number(Number(/[,，]\s*(\d+(?:\.\d+)?)\s*秒/.exec(text)?.[1]));
    if (!BEYOND_READY.includes(video.status)) video.status = 'ready';
    return;
  }
  const pending = materials.entry(fetchKey, () => blank(fetchKey, null, '来自抖音', 'downloading'));
  pending.video = true;
  pending.title = '抖音视频';
  if (step.status === 'running') pending.status = 'downloading';
  else Object.assign(pending, failureStatus(step));
}

function analyze(step: ToolStep, materials: Materials) {
  const fileId = fileIdOf(record(step.args)?.video);
  if (!fileId) return;
  const video = materials.file(fileId, '你上传的', 'ready');
  video.video = true;
  if (step.status === 'running') {
    const progress = record(step.progress) ?? {};
    Object.assign(video, {
      status: 'analyzing',
      step: String(progress.step ?? progress.stage ?? ''),
      percent: number(progress.percent),
      eta: number(progress.eta_seconds),
    });
    return;
  }
  const result = record(step.result);
  if (step.status === 'success' && Array.isArray(result?.shots)) {
    Object.assign(video, { status: 'analyzed', shots: result.shots.length, percent: null, step: '', eta: null, message: '' });
    video.seconds = number(record(result.source)?.duration_s) ?? video.seconds;
    return;
  }
  Object.assign(video, failureStatus(step), { percent: null, step: '', eta: null });
}

function remake(step: ToolStep, materials: Materials) {
  const sourceId = fileIdOf(record(step.args)?.source);
  const source = sourceId ? materials.file(sourceId, '你上传的', 'ready') : null;
  if (source) source.video = true;
  if (step.status === 'running') {
    if (source) source.status = 'remaking';
    return;
  }
  if (source) source.status = source.shots !== null ? 'analyzed' : 'ready';
  const outputId = step.status === 'success' ? /成片[:：][\s\S]*?file:([A-Za-z0-9_-]+)/.exec(resultText(step.result))?.[1] : undefined;
  if (!outputId) return;
  const output = materials.file(outputId, source?.title ? `照「${source.title}」拍的` : '复刻的成片', 'output');
  Object.assign(output, { status: 'output', video: true, title: output.title || '复刻成片' });
}

function produced(text: string, materials: Materials) {
  for (const match of text.matchAll(FILE_REF)) materials.file(match[1]!, '员工产出的', 'file');
}

export function buildMaterials(messages: readonly ChatMessage[]): Material[] {
  const materials = new Materials();
  for (const message of messages) {
    if (message.role === 'user') {
      for (const attachment of message.attachments ?? []) {
        const fileId = attachment.file_id;
        if (!fileId) continue;
        const video = (attachment.mime ?? '').startsWith('video/') || attachment.kind === 'video';
        const material = materials.file(fileId, '你上传的', video ? 'ready' : 'file');
        Object.assign(material, { video, image: (attachment.mime ?? '').startsWith('image/') || attachment.kind === 'image', title: material.title || attachment.name || '' });
      }
      continue;
    }
    for (const step of message.tools ?? []) {
      if (step.name === 'douyin_video_fetch') douyinFetch(step, materials);
      else if (step.name === 'video_analyze') analyze(step, materials);
      else if (step.name === 'video_remake') remake(step, materials);
      else if (step.status === 'success') produced(resultText(step.result), materials);
    }
    for (const image of message.generatedImages ?? []) {
      const fileId = fileIdOf(image);
      if (fileId) materials.file(fileId, '员工生成的图片', 'file').image = true;
    }
    for (const video of message.generatedVideos ?? []) {
      const fileId = fileIdOf(video);
      if (!fileId) continue;
      const material = materials.file(fileId, '生成的成片', 'output');
      Object.assign(material, { status: 'output', video: true, title: material.title || '生成的视频' });
    }
    produced(message.content ?? '', materials);
  }
  return materials.newestFirst();
}
