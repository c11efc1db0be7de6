// Video workbench records in "video_generation_logs", and finishing the ones still generating.
import type { PollState, VideoResult, VideoTask } from '../generation/video/videoTasks';
import { SEEDANCE_POLL_MS, VIDEO_POLL_MS, VIDEO_POLLS } from '../generation/video/videoTasks';
import { recordTime, recordTitle, type RecordHeading } from './recordText';
import { count, leanBy, list, looseRecord, shownBy, text, type Loose } from './storedFields';

export interface VideoRecordConfig {
  model: string;
  videoModel: string;
  size: string;
  vquality: string;
  videoSeconds: string;
  videoGenerateAudio: string;
  videoWatermark: string;
}

export interface StoredClip {
  id: string;
  url: string;
  storageKey?: string;
  durationMs?: number;
  width?: number;
  height?: number;
  bytes?: number;
  mimeType?: string;
}

export interface VideoRecord extends RecordHeading {
  config: VideoRecordConfig;
  references: Array<{ id: string; name: string; type: string; dataUrl: string; storageKey?: string }>;
  videoReferences: Array<StoredClip & { name: string; type: string }>;
  audioReferences: Array<StoredClip & { name: string; type: string }>;
  durationMs: number;
  size: string;
  resolution: string;
  seconds: string;
  status: '生成中' | '成功' | '失败';
  task?: VideoTask;
  video?: StoredClip;
  error?: string;
}

export const TIMEOUT_TEXT = '视频生成超时，请稍后重试';

export function pendingVideoRecord(fields: Omit<VideoRecord, 'title' | 'time' | 'status' | 'durationMs' | 'size' | 'resolution' | 'seconds' | 'model'>): VideoRecord {
  return {
    ...fields,
    title: recordTitle(fields.prompt),
    time: recordTime(fields.createdAt),
    model: fields.config.videoModel || fields.config.model,
    durationMs: 0,
    size: fields.config.size,
    resolution: fields.config.vquality,
    seconds: fields.config.videoSeconds,
    status: '生成中',
  };
}

const leanUrl = leanBy('url');
const leanData = leanBy('dataUrl');

/** Addresses of anything the device keeps are not copied into the record. */
export const storedVideoRecord = (record: VideoRecord): VideoRecord => ({
  ...record,
  references: record.references.map(leanData),
  videoReferences: record.videoReferences.map(leanUrl),
  audioReferences: record.audioReferences.map(leanUrl),
  ...(record.video ? { video: leanUrl(record.video) } : {}),
});

const STATUSES: readonly VideoRecord['status'][] = ['生成中', '成功', '失败'];
const PROVIDERS: readonly VideoTask['provider'][] = ['platform', 'plugin', 'openai', 'seedance'];

function readTask(value: unknown): VideoTask | undefined {
  const raw = looseRecord(value);
  const provider = PROVIDERS.find((p) => p === raw?.provider);
  const id = text(raw?.id);
  return raw && provider && id ? { id, provider, model: text(raw.model) } : undefined;
}

/** A stored record made whole for display: addresses from storage keys, missing fields filled; null for no record. */
export function readVideoRecord(value: unknown, displayUrl: (storageKey: string) => string, now: number): VideoRecord | null {
  const raw = looseRecord(value);
  const id = text(raw?.id);
  if (!raw || !id) return null;
  const showUrl = shownBy('url', displayUrl);
  const flat: Loose = looseRecord(raw.config) ?? raw;
  const model = text(raw.model) || text(flat.videoModel) || text(flat.model);
  const config: VideoRecordConfig = {
    model: text(flat.model) || model,
    videoModel: text(flat.videoModel) || model,
    size: text(flat.size) || text(raw.size),
    vquality: text(flat.vquality) || text(raw.resolution),
    videoSeconds: text(flat.videoSeconds) || text(raw.seconds),
    videoGenerateAudio: text(flat.videoGenerateAudio),
    videoWatermark: text(flat.videoWatermark),
  };
  const task = readTask(raw.task);
  const status = STATUSES.find((s) => s === raw.status) ?? (looseRecord(raw.video) ? '成功' : '失败');
  const video = looseRecord(raw.video) ? showUrl(raw.video as StoredClip) : undefined;
  return {
    id,
    createdAt: count(raw.createdAt) ?? now,
    title: text(raw.title) || recordTitle('', model),
    prompt: text(raw.prompt),
    time: text(raw.time) || recordTime(now),
    model,
    config,
    references: list<VideoRecord['references'][number]>(raw.references).map(shownBy('dataUrl', displayUrl)),
    videoReferences: list<VideoRecord['videoReferences'][number]>(raw.videoReferences).map(showUrl),
    audioReferences: list<VideoRecord['audioReferences'][number]>(raw.audioReferences).map(showUrl),
    durationMs: count(raw.durationMs) ?? 0,
    size: config.size,
    resolution: config.vquality,
    seconds: config.videoSeconds,
    status,
    ...(task ? { task } : {}),
    ...(video ? { video } : {}),
    ...(text(raw.error) ? { error: text(raw.error) } : {}),
  };
}

/** What reopening a record writes back into the global configuration. */
export const videoConfigWrites = (record: VideoRecord) => ({
  videoModel: record.config.videoModel || record.model,
  size: record.config.size,
  vquality: record.config.vquality,
  videoSeconds: record.config.videoSeconds,
  videoGenerateAudio: record.config.videoGenerateAudio,
  videoWatermark: record.config.videoWatermark,
});

export interface FollowDeps {
  query(task: VideoTask): Promise<PollState>;
  /** Stores the finished clip on the device. */
  store(result: VideoResult): Promise<StoredClip>;
  save(record: VideoRecord): Promise<void>;
  wait(ms: number): Promise<void>;
  now(): number;
}

const following = new Set<string>();

/**
 * Polls a "生成中" record's task until it ends, at most 120 times (2.5 s apart, 5 s for Seedance),
 * and saves the outcome. A record is followed by one loop at a time; a failed poll counts as a wait.
 */
export async function followVideoRecord(record: VideoRecord, deps: FollowDeps): Promise<VideoRecord | null> {
  if (record.status !== '生成中' || !record.task || following.has(record.id)) return null;
  following.add(record.id);
  const task = record.task;
  try {
    const gap = task.provider === 'seedance' ? SEEDANCE_POLL_MS : VIDEO_POLL_MS;
    let outcome: Partial<VideoRecord> = { status: '失败', error: TIMEOUT_TEXT };
    for (let poll = 0; poll < VIDEO_POLLS; poll += 1) {
      const state = await deps.query(task).catch((): PollState => ({ state: 'pending' }));
      if (state.state === 'completed') {
        const video = await deps.store(state.result);
        outcome = { status: '成功', video, durationMs: deps.now() - record.createdAt, error: undefined };
        break;
      }
      if (state.state === 'failed') {
        outcome = { status: '失败', error: state.error || '生成失败' };
        break;
      }
      if (poll < VIDEO_POLLS - 1) await deps.wait(gap);
    }
    const done: VideoRecord = { ...record, ...outcome, task: undefined };
    await deps.save(done);
    return done;
  } catch (error) {
    const failed: VideoRecord = { ...record, status: '失败', error: error instanceof Error ? error.message : '生成失败', task: undefined };
    await deps.save(failed).catch(() => undefined);
    return failed;
  } finally {
    following.delete(record.id);
  }
}
