// The image workbench's page state and its run: slots, results, the stored record.
import { create } from 'zustand';
import { nanoid } from 'nanoid';
import { imgSrc } from '../../shell/api';
import { notices } from '../../shell/state/toasts';
import { dataUrlBlob } from '../../shared/dataUrl';
import { readAiConfig, useAiConfigStore } from '../ai/configStore';
import { isAiConfigReady } from '../ai/models';
import { editImages, generateImages } from '../generation/images';
import type { Asset } from '../assets/types';
import { storeMedia } from '../storage/media';
import { writeConfig } from './configWrites';
import { buildImageRecord, imageConfigWrites, readImageRecord, storedImageRecord, type ImageRecord, type ReferencePicture, type StoredPicture } from './imageRecords';
import { recordList } from './recordList';
import { IMAGE_LOGS, recordStore } from './recordStore';
import { pickedAsset } from './pickedAsset';
import { readPictures } from './referenceFiles';
import { moveById } from './references';
import type { RunOutcome } from './studioCommand';
import type { WorkbenchRun } from './useStudioCommand';
import { failedText, runEndText, runSlots, slotCount, type SlotState } from './slots';

export type ResultSlot = SlotState<StoredPicture>;

interface ImageWorkbenchState {
  prompt: string;
  references: ReferencePicture[];
  slots: ResultSlot[];
  running: boolean;
  startedAt: number;
  records: ImageRecord[];
  selected: string[];
}

export const useImageWorkbench = create<ImageWorkbenchState>()(() => ({
  prompt: '',
  references: [],
  slots: [],
  running: false,
  startedAt: 0,
  records: [],
  selected: [],
}));

const set = useImageWorkbench.setState;
const get = useImageWorkbench.getState;

const logs = recordList(recordStore(IMAGE_LOGS), storedImageRecord, { get: () => get().records, set: (records) => set({ records }) });

export const loadImageRecords = (): Promise<void> => {
  const now = Date.now();
  return logs.load((value) => readImageRecord(value, imgSrc, now));
};

export async function addReferenceFiles(files: readonly Blob[]): Promise<number> {
  const held = get().references.length;
  const added = await readPictures(
    files.filter((file) => file.type.startsWith('image/')),
    (i) => `图片${held + i + 1}`,
  );
  set({ references: [...get().references, ...added] });
  return added.length;
}

export const removeReference = (id: string) => set({ references: get().references.filter((r) => r.id !== id) });

export const moveReference = (id: string, step: -1 | 1) => set({ references: moveById(get().references, id, step) });

async function onePicture(prompt: string, references: ReferencePicture[]): Promise<StoredPicture> {
  const started = Date.now();
  const ai = { ...readAiConfig(), count: '1' };
  const refs = references.map((r) => ({ url: r.dataUrl || imgSrc(r.storageKey ?? ''), name: r.name, type: r.type }));
  const [picture] = refs.length ? await editImages(ai, ai.imageModel, prompt, refs) : await generateImages(ai, ai.imageModel, prompt);
  if (!picture) throw new Error('生成失败');
  const stored = await storeMedia(dataUrlBlob(picture.dataUrl), 'image').catch(() => null);
  return {
    id: picture.id,
    dataUrl: picture.dataUrl,
    storageKey: stored?.storageKey,
    width: stored?.width,
    height: stored?.height,
    bytes: stored?.bytes,
    mimeType: stored?.mimeType ?? 'image/png',
    durationMs: Date.now() - started,
  };
}

export type RunRefusal = '请输入生图提示词' | '请先完成配置' | '生图工作台已有任务正在运行';

/** What a refused start tells the agent's task. */
const TASK_REFUSAL: Record<RunRefusal, string> = {
  请输入生图提示词: '生图参数无效',
  请先完成配置: '生图配置不完整',
  生图工作台已有任务正在运行: '生图工作台已有任务正在运行',
};

/** Starts a run; the refusal text when it cannot start. */
export async function startImageRun(): Promise<RunOutcome<RunRefusal>> {
  const { prompt, references, running } = get();
  if (running) return { refused: '生图工作台已有任务正在运行' };
  if (!prompt.trim()) return { refused: '请输入生图提示词' };
  const ai = readAiConfig();
  if (!isAiConfigReady(ai, ai.imageModel)) {
    useAiConfigStore.getState().openConfigDialog(true);
    return { refused: '请先完成配置' };
  }
  const count = slotCount(ai.count);
  const startedAt = Date.now();
  set({ running: true, startedAt, slots: Array.from({ length: count }, () => ({ state: 'pending' })) });
  const slots = await runSlots(count, () => onePicture(prompt, references), (index, slot) =>
    set({ slots: get().slots.map((s, i) => (i === index ? slot : s)) }),
  );
  const images = slots.flatMap((slot) => (slot.state === 'done' ? [slot.value] : []));
  const failed = slots.length - images.length;
  await logs.keep(buildImageRecord({ id: nanoid(), createdAt: startedAt, prompt, config: { model: ai.model, imageModel: ai.imageModel, quality: ai.quality, size: ai.size, count: String(count) }, references, durationMs: Date.now() - startedAt, images, failCount: failed }));
  set({ running: false });
  const end = runEndText(slots);
  if (end.ok) notices.success(end.text);
  else notices.error(end.text);
  return { ok: end.ok, success: images.length, failed, error: end.ok ? undefined : end.text };
}

/** One new request for a failed slot; on success a record of that one picture is added. */
export async function retrySlot(index: number): Promise<void> {
  const { prompt, references } = get();
  const ai = readAiConfig();
  const startedAt = Date.now();
  set({ slots: get().slots.map((s, i) => (i === index ? { state: 'pending' } : s)) });
  try {
    const picture = await onePicture(prompt, references);
    set({ slots: get().slots.map((s, i) => (i === index ? { state: 'done', value: picture } : s)) });
    await logs.keep(buildImageRecord({ id: nanoid(), createdAt: startedAt, prompt, config: { model: ai.model, imageModel: ai.imageModel, quality: ai.quality, size: ai.size, count: '1' }, references, durationMs: Date.now() - startedAt, images: [picture], failCount: 0 }));
    notices.success('重试成功');
  } catch (error) {
    set({ slots: get().slots.map((s, i) => (i === index ? { state: 'failed', error: failedText(error) } : s)) });
  }
}

/** Reopening a record: prompt, references and results return; its settings go back into the configuration. */
export function reopenRecord(record: ImageRecord): void {
  writeConfig(imageConfigWrites(record));
  const failures: ResultSlot[] = Array.from({ length: record.failCount }, () => ({ state: 'failed', error: '生成失败' }));
  set({ prompt: record.prompt, references: record.references, slots: [...record.images.map((value): ResultSlot => ({ state: 'done', value })), ...failures] });
}

export function clearWorkbench(): void {
  set({ prompt: '', references: [], slots: [], selected: [] });
}

export async function deleteRecords(ids: readonly string[]): Promise<void> {
  await logs.remove(ids);
  set({ selected: [] });
}

export async function resultAsReference(picture: StoredPicture, index: number): Promise<void> {
  set({ references: [...get().references, { id: nanoid(), name: `result-${index + 1}.png`, type: picture.mimeType ?? 'image/png', dataUrl: picture.dataUrl, storageKey: picture.storageKey }] });
  notices.success('已加入参考图');
}


/** The page as the agent's commands drive it. */
export const imageWorkbenchRun: WorkbenchRun<RunRefusal> = {
  setPrompt: (prompt) => set({ prompt }),
  start: () => startImageRun(),
  refusalText: (refusal) => TASK_REFUSAL[refusal],
};

/** One of my assets taken from the picker: a text becomes the prompt, a picture a reference. */
export function takeAsset(asset: Asset): void {
  const picked = pickedAsset(asset, imgSrc);
  if ('refused' in picked) notices.error(picked.refused);
  else if ('prompt' in picked) set({ prompt: picked.prompt });
  else set({ references: [...get().references, { id: nanoid(), ...picked.reference }] });
}
