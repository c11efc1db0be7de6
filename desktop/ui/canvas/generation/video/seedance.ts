import { nearestRatio } from './values';

const MIB = 1024 * 1024;
const KEPT_RATIOS = new Set(['16:9', '9:16', '1:1', '4:3', '3:4', '21:9']);
const SNAP_RATIOS = ['16:9', '4:3', '1:1', '3:4', '9:16', '21:9'];

export interface ReferenceMedia {
  type?: string;
  bytes?: number;
  width?: number;
  height?: number;
  durationMs?: number;
}

const known = (value: number | undefined): value is number => typeof value === 'number' && Number.isFinite(value) && value > 0;

/** The first rule a reference video breaks, named by `label`; null when it keeps them all. */
export function videoProblem(video: ReferenceMedia, label: string): string | null {
  if (video.type !== 'video/mp4' && video.type !== 'video/quicktime') return `${label} 仅支持 mp4/mov 格式`;
  if ((video.bytes ?? 0) > 200 * MIB) return `${label} 超过 200MB，请压缩后再上传`;
  if (known(video.durationMs) && (video.durationMs < 2000 || video.durationMs > 15000)) return `${label} 时长需要在 2-15 秒之间`;
  if (known(video.width) && known(video.height)) {
    const { width, height } = video;
    if ([width, height].some((side) => side < 300 || side > 6000)) return `${label} 宽高需要在 300-6000px 之间`;
    const ratio = width / height;
    if (ratio < 0.4 || ratio > 2.5) return `${label} 宽高比需要在 0.4-2.5 之间`;
    const pixels = width * height;
    if (pixels < 409600 || pixels > 8295044) return `${label} 总像素需要在 409600-8295044 之间`;
  }
  return null;
}

const totalMs = (items: ReferenceMedia[]) => items.reduce((sum, item) => sum + (known(item.durationMs) ? item.durationMs : 0), 0);

/** Throws the first rule a set of Seedance references breaks. */
export function checkSeedanceReferences(images: unknown[], videos: ReferenceMedia[], audio: ReferenceMedia[]): void {
  if (audio.length && !images.length && !videos.length) {
    throw new Error('Seedance 参考音频不能单独使用，请同时添加参考图或参考视频');
  }
  videos.forEach((video, index) => {
    const problem = videoProblem(video, `视频${index + 1}`);
    if (problem) throw new Error(problem);
  });
  if (totalMs(videos) > 15000) throw new Error('Seedance 参考视频总时长不能超过 15 秒');
  for (const clip of audio) {
    if (known(clip.durationMs) && (clip.durationMs < 2000 || clip.durationMs > 15000)) {
      throw new Error('Seedance 参考音频单个时长需要在 2-15 秒之间');
    }
  }
  if (totalMs(audio) > 15000) throw new Error('Seedance 参考音频总时长不能超过 15 秒');
}

export function seedanceRatio(size: unknown, hasImages: boolean): string {
  if (hasImages) return 'adaptive';
  const text = String(size ?? '').trim();
  if (KEPT_RATIOS.has(text)) return text;
  const dimensions = /^(\d+)\s*[xX×]\s*(\d+)$/.exec(text);
  return dimensions ? nearestRatio(Number(dimensions[1]), Number(dimensions[2]), SNAP_RATIOS) : 'adaptive';
}

export function seedanceResolution(vquality: unknown): string {
  const text = String(vquality ?? '').trim().toLowerCase();
  let resolution: string;
  if (text === 'low') resolution = '480p';
  else if (['auto', 'high', 'medium'].includes(text)) resolution = '720p';
  else resolution = `${text.replace(/p$/, '')}p`;
  return ['480p', '720p', '1080p'].includes(resolution) ? resolution : '720p';
}

export function seedanceDuration(value: unknown): number {
  if (String(value ?? '').trim() === '-1') return -1;
  const seconds = Math.trunc(Number(value));
  return Math.min(15, Math.max(4, Number.isNaN(seconds) ? 5 : seconds));
}

/** The prompt with the reference labels in front, images first, then videos, then audio. */
export function seedancePrompt(prompt: string, counts: { images: number; videos: number; audio: number }): string {
  const labels = [
    ...Array.from({ length: counts.images }, (_, i) => `图片${i + 1}`),
    ...Array.from({ length: counts.videos }, (_, i) => `视频${i + 1}`),
    ...Array.from({ length: counts.audio }, (_, i) => `音频${i + 1}`),
  ];
  const text = prompt.trim();
  if (!labels.length) return text;
  return `参考资产编号：${labels.join('、')}。请按这些编号理解提示词中的图片、视频和音频引用。\n\n${text}`;
}
