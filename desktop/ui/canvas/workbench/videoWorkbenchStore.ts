// The video workbench's page state and its run: references, the task, the record that follows it.
import { create } from 'zustand';
import { nanoid } from 'nanoid';
import { imgSrc } from '../../shell/api';
import { notices } from '../../shell/state/toasts';
import { readAiConfig, useAiConfigStore } from '../ai/configStore';
import { isAiConfigReady, modelLimits } from '../ai/models';
import { storeVideoResult } from '../generation/storeResults';
import { createVideoTask, queryVideoTask, type VideoResult, type VideoTask } from '../generation/video/videoTasks';
import { wait } from '../generation/wait';
import { writeConfig } from './configWrites';
import type { ReferencePicture } from './imageRecords';
import { recordList } from './recordList';
import { recordStore, VIDEO_LOGS } from './recordStore';
import { audioLengths, readClips, readPictures, type ClipReference } from './referenceFiles';
import { AUDIO_LENGTH_TEXT, filterAudioByLength, moveById, sortReferences, withinRoom, withoutBlob } from './references';
import { failedText } from './slots';
import type { RunOutcome } from './studioCommand';
import type { WorkbenchRun } from './useStudioCommand';
import { followVideoRecord, pendingVideoRecord, readVideoRecord, storedVideoRecord, videoConfigWrites, type StoredClip, type VideoRecord } from './videoRecords';
import { referenceVideoRefusal, videoRunConfig } from './videoRun';

export type ClipGroup = 'videos' | 'audio';

interface VideoWorkbenchState {
  prompt: string;
  images: ReferencePicture[];
  videos: ClipReference[];
  audio: ClipReference[];
  running: boolean;
  startedAt: number;
  /** The record whose result the page shows. */
  shown: string | null;
  records: VideoRecord[];
  selected: string[];
}

const EMPTY_FORM = { prompt: '', images: [], videos: [], audio: [], shown: null, selected: [] };

export const useVideoWorkbench = create<VideoWorkbenchState>()(() => ({ ...EMPTY_FORM, running: false, startedAt: 0, records: [] }));

const set = useVideoWorkbench.setState;
const get = useVideoWorkbench.getState;

const logs = recordList(recordStore(VIDEO_LOGS), storedVideoRecord, { get: () => get().records, set: (records) => set({ records }) });

async function storeClip(result: VideoResult): Promise<StoredClip> {
  const stored = await storeVideoResult(result);
  return { id: nanoid(), url: stored.url, storageKey: stored.storageKey || undefined, durationMs: stored.durationMs, width: stored.width, height: stored.height, bytes: stored.bytes, mimeType: stored.mimeType };
}

const followDeps = {
  query: (task: VideoTask) => queryVideoTask(readAiConfig(), task),
  store: storeClip,
  // a record deleted while its task runs stays deleted
  save: async (record: VideoRecord) => {
    if (get().records.some((r) => r.id === record.id)) await logs.keep(record);
  },
  wait: (ms: number) => wait(ms),
  now: () => Date.now(),
};

/** Follows a record to its end and says how it ended; null when it is already followed. */
async function follow(record: VideoRecord): Promise<VideoRecord | null> {
  const done = await followVideoRecord(record, followDeps);
  if (done?.status === '成功') notices.success('视频已生成');
  else if (done) notices.error(done.error || '生成失败');
  return done;
}

/** Lists the records and resumes waiting for every one still generating. */
export async function loadVideoRecords(): Promise<void> {
  const now = Date.now();
  await logs.load((value) => readVideoRecord(value, imgSrc, now));
  for (const record of get().records) if (record.status === '生成中' && record.task) void follow(record);
}

/** Sorts dropped or picked files into the three groups, within their limits, and says what was left out. */
export async function addVideoReferenceFiles(files: readonly File[]): Promise<void> {
  const { images, videos, audio } = get();
  const intake = sortReferences(files);
  const messages = [...intake.messages];
  const pictures = await readPictures(withinRoom('image', images.length, intake.accepted.image), (i) => `图片${images.length + i + 1}`);
  const clips = await readClips(withinRoom('video', videos.length, intake.accepted.video), 'video');
  // the length rule goes first, so a clip too many for the total is dropped with its message
  const fitting = filterAudioByLength(
    audio.map((clip) => ({ durationMs: clip.durationMs ?? 0 })),
    await audioLengths(intake.accepted.audio),
  );
  if (fitting.dropped) messages.push(AUDIO_LENGTH_TEXT);
  const kept = withinRoom('audio', audio.length, fitting.kept);
  const sounds = (await readClips(kept.map((entry) => entry.file), 'audio')).map((clip, i) => ({ ...clip, durationMs: kept[i].durationMs }));
  set({ images: [...get().images, ...pictures], videos: [...get().videos, ...clips], audio: [...get().audio, ...sounds] });
  for (const message of messages) notices.info(message);
}

export const movePicture = (id: string, step: -1 | 1) => set({ images: moveById(get().images, id, step) });
export const removePicture = (id: string) => set({ images: get().images.filter((r) => r.id !== id) });
export const moveClip = (group: ClipGroup, id: string, step: -1 | 1) => set({ [group]: moveById(get()[group], id, step) });
export const removeClip = (group: ClipGroup, id: string) => set({ [group]: get()[group].filter((r) => r.id !== id) });

export type VideoRefusal = '请输入视频提示词' | '请先完成配置' | '视频工作台已有任务正在运行' | (string & {});

/** Starts a run and waits for it to end; the refusal text when it cannot start. */
export async function startVideoRun(): Promise<RunOutcome<VideoRefusal>> {
  const { prompt, images, videos, audio, running } = get();
  if (running) return { refused: '视频工作台已有任务正在运行' };
  if (!prompt.trim()) return { refused: '请输入视频提示词' };
  const ai = readAiConfig();
  if (!isAiConfigReady(ai, ai.videoModel)) {
    useAiConfigStore.getState().openConfigDialog(true);
    return { refused: '请先完成配置' };
  }
  const refusal = referenceVideoRefusal(videos);
  if (refusal) return { refused: refusal };
  const createdAt = Date.now();
  set({ running: true, startedAt: createdAt, shown: null });
  try {
    const refs = { images: images.map((image) => image.dataUrl || image.storageKey || ''), videos, audio };
    const task = await createVideoTask(ai, ai.videoModel, prompt, refs);
    const record = pendingVideoRecord({
      id: nanoid(),
      createdAt,
      prompt,
      config: videoRunConfig(ai, modelLimits(ai, ai.videoModel)),
      references: images.map(withoutBlob),
      videoReferences: videos.map(withoutBlob),
      audioReferences: audio.map(withoutBlob),
      task,
    });
    await logs.keep(record);
    set({ shown: record.id });
    const done = await follow(record);
    const ok = done?.status === '成功';
    return { ok, success: ok ? 1 : 0, failed: ok ? 0 : 1, ...(ok ? {} : { error: done?.error || '生成失败' }) };
  } catch (error) {
    const text = failedText(error);
    notices.error(text);
    return { ok: false, success: 0, failed: 1, error: text };
  } finally {
    set({ running: false });
  }
}

/** Reopening a record: prompt and references return, its settings go back into the configuration, its result shows. */
export function reopenVideoRecord(record: VideoRecord): void {
  writeConfig(videoConfigWrites(record));
  set({ prompt: record.prompt, images: record.references, videos: record.videoReferences, audio: record.audioReferences, shown: record.id });
}

export const clearVideoWorkbench = () => set(EMPTY_FORM);

export async function deleteVideoRecords(ids: readonly string[]): Promise<void> {
  await logs.remove(ids);
  set({ selected: [], ...(ids.includes(get().shown ?? '') ? { shown: null } : {}) });
}

/** The page as the agent's commands drive it. */
export const videoWorkbenchRun: WorkbenchRun<VideoRefusal> = {
  setPrompt: (prompt) => set({ prompt }),
  start: () => startVideoRun(),
  refusalText: (refusal) => refusal,
};
