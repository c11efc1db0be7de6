// The progress record of a run of uploads and what its card shows.
import { formatSize } from './fileRules';

export type UploadSource = 'file' | 'folder' | 'drop' | 'url';

export interface UploadProgressRecord {
  active: boolean;
  source: UploadSource;
  total: number;
  current: number;
  done: number;
  failed: number;
  currentName: string;
  currentLoaded: number;
  currentTotal: number;
  currentPercent: number;
  lastError: string;
  finishedAt: number | null;
}

export const IDLE: UploadProgressRecord = {
  active: false, source: 'file', total: 0, current: 0, done: 0, failed: 0,
  currentName: '', currentLoaded: 0, currentTotal: 0, currentPercent: 0, lastError: '', finishedAt: null,
};

export type ProgressEvent =
  | { type: 'start'; source: UploadSource; total: number; firstName: string }
  | { type: 'file'; index: number; name: string }
  | { type: 'bytes'; loaded: number; total: number; percent: number }
  | { type: 'done' }
  | { type: 'failed'; name: string; message: string }
  | { type: 'finish'; at: number };

export function progressReducer(state: UploadProgressRecord, event: ProgressEvent): UploadProgressRecord {
  switch (event.type) {
    case 'start':
      return { ...IDLE, active: true, source: event.source, total: event.total, currentName: event.firstName };
    case 'file':
      return { ...state, current: event.index, currentName: event.name, currentLoaded: 0, currentTotal: 0, currentPercent: 0 };
    case 'bytes':
      return { ...state, currentLoaded: event.loaded, currentTotal: event.total, currentPercent: event.percent };
    case 'done':
      return { ...state, done: state.done + 1, currentPercent: 0, currentLoaded: 0, currentTotal: 0 };
    case 'failed':
      return { ...state, failed: state.failed + 1, lastError: `${event.name}: ${event.message || '上传失败'}`, currentPercent: 0, currentLoaded: 0, currentTotal: 0 };
    case 'finish':
      return { ...state, finishedAt: event.at, currentName: '', currentPercent: 0, currentLoaded: 0, currentTotal: 0 };
  }
}

/** How long a finished card stays before it resets. */
export const resetDelayMs = (record: UploadProgressRecord) => (record.failed ? 6000 : 3000);

export function barPercent(record: UploadProgressRecord): number {
  if (!record.total) return 0;
  const value = ((record.done + record.failed) / record.total) * 100 + record.currentPercent / record.total;
  return Math.min(100, Math.round(value));
}

const TITLES: Record<UploadSource, string> = { folder: '上传文件夹', drop: '拖拽上传', url: 'URL 添加', file: '上传文件' };

export function cardTexts(record: UploadProgressRecord) {
  const finished = record.finishedAt !== null;
  const processed = record.done + record.failed;
  const sizes = !finished && record.currentTotal ? ` · ${formatSize(record.currentLoaded)}/${formatSize(record.currentTotal)}` : '';
  return {
    title: finished ? '上传完成' : TITLES[record.source],
    line: finished
      ? `成功 ${record.done} 个${record.failed ? `，失败 ${record.failed} 个` : ''}`
      : record.currentName || '准备上传...',
    count: `${processed}/${Math.max(1, record.total)} 个${sizes}`,
    percent: `${barPercent(record)}%`,
  };
}
