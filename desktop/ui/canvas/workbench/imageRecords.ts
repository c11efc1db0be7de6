// Image workbench records as stored in "image_generation_logs" and as read back for the list.
import { recordTime, recordTitle, type RecordHeading } from './recordText';
import { withoutBlob } from './references';
import { count, leanBy, list, looseRecord, shownBy, text, type Loose } from './storedFields';

export interface StoredPicture {
  id: string;
  dataUrl: string;
  storageKey?: string;
  width?: number;
  height?: number;
  bytes?: number;
  mimeType?: string;
  durationMs?: number;
}

export interface ReferencePicture {
  id: string;
  name: string;
  type: string;
  dataUrl: string;
  storageKey?: string;
  /** The picked file, held in page memory to draw its thumbnail from; records never keep it. */
  blob?: Blob;
}

export interface ImageRecordConfig {
  model: string;
  imageModel: string;
  quality: string;
  size: string;
  count: string;
}

export interface ImageRecord extends RecordHeading {
  config: ImageRecordConfig;
  references: ReferencePicture[];
  durationMs: number;
  successCount: number;
  failCount: number;
  imageCount: number;
  size: string;
  quality: string;
  status: '成功' | '失败';
  images: StoredPicture[];
  thumbnails: string[];
}

export interface ImageRun {
  id: string;
  createdAt: number;
  prompt: string;
  config: ImageRecordConfig;
  references: ReferencePicture[];
  durationMs: number;
  images: StoredPicture[];
  failCount: number;
}

export function buildImageRecord(run: ImageRun): ImageRecord {
  const successCount = run.images.length;
  const count = Number.parseInt(run.config.count, 10);
  return {
    id: run.id,
    createdAt: run.createdAt,
    title: recordTitle(run.prompt),
    prompt: run.prompt,
    time: recordTime(run.createdAt),
    model: run.config.imageModel || run.config.model,
    config: run.config,
    references: run.references.map(withoutBlob),
    durationMs: run.durationMs,
    successCount,
    failCount: run.failCount,
    imageCount: Number.isFinite(count) && count > 0 ? count : successCount,
    size: run.config.size,
    quality: run.config.quality,
    status: successCount > 0 ? '成功' : '失败',
    images: run.images,
    thumbnails: run.images.slice(0, 4).map((image) => image.dataUrl),
  };
}

/** Bytes kept on the device are not copied into the record: a picture with a storage key loses its data URL. */
const lean = leanBy('dataUrl');

export const storedImageRecord = (record: ImageRecord): ImageRecord => ({
  ...record,
  references: record.references.map(lean),
  images: record.images.map(lean),
  thumbnails: [],
});

/**
 * A stored record made whole for display: display URLs from storage keys, missing fields filled
 * (older records kept the settings flat); null for something that is no record at all.
 */
export function readImageRecord(value: unknown, displayUrl: (storageKey: string) => string, now: number): ImageRecord | null {
  const raw = looseRecord(value);
  const id = text(raw?.id);
  if (!raw || !id) return null;
  const show = shownBy('dataUrl', displayUrl);
  const images = list<StoredPicture>(raw.images).map(show);
  const flat: Loose = looseRecord(raw.config) ?? raw;
  const model = text(raw.model) || text(flat.imageModel) || text(flat.model);
  const config: ImageRecordConfig = {
    model: text(flat.model) || model,
    imageModel: text(flat.imageModel) || model,
    quality: text(flat.quality) || text(raw.quality),
    size: text(flat.size) || text(raw.size),
    count: text(flat.count),
  };
  const successCount = count(raw.successCount) ?? images.length;
  const createdAt = count(raw.createdAt) ?? now;
  return {
    id,
    createdAt,
    title: text(raw.title) || recordTitle('', model),
    prompt: text(raw.prompt),
    time: text(raw.time) || recordTime(now),
    model,
    config,
    references: list<ReferencePicture>(raw.references).map(show),
    durationMs: count(raw.durationMs) ?? 0,
    successCount,
    failCount: count(raw.failCount) ?? 0,
    imageCount: count(raw.imageCount) ?? successCount,
    size: config.size,
    quality: config.quality,
    status: raw.status === '失败' || (raw.status !== '成功' && successCount === 0) ? '失败' : '成功',
    images,
    thumbnails: images.slice(0, 4).map((image) => image.dataUrl),
  };
}

/** What reopening a record writes back into the global configuration. */
export const imageConfigWrites = (record: ImageRecord) => ({
  imageModel: record.config.imageModel || record.model,
  quality: record.config.quality,
  size: record.config.size,
  count: record.config.count || String(record.imageCount),
});
