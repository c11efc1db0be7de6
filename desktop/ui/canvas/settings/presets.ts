export type Shape = 'square' | 'landscape' | 'portrait';

export interface ImagePreset {
  value: string;
  label: string;
  size: string;
  frame: { width: number; height: number; shape: Shape } | null;
}

const preset = (value: string, label: string, size: string, width?: number, height?: number): ImagePreset => ({
  value,
  label,
  size,
  frame: width && height ? { width, height, shape: width === height ? 'square' : width > height ? 'landscape' : 'portrait' } : null,
});

export const IMAGE_PRESETS: readonly ImagePreset[] = [
  preset('1:1', '1:1', '1:1', 1024, 1024),
  preset('3:2', '3:2', '3:2', 1536, 1024),
  preset('2:3', '2:3', '2:3', 1024, 1536),
  preset('4:3', '4:3', '4:3', 1360, 1024),
  preset('3:4', '3:4', '3:4', 1024, 1360),
  preset('16:9', '16:9', '16:9', 1824, 1024),
  preset('9:16', '9:16', '9:16', 1024, 1824),
  preset('1:1-2k', '1:1(2k)', '2048x2048', 2048, 2048),
  preset('16:9-2k', '16:9(2k)', '2048x1152', 2048, 1152),
  preset('9:16-2k', '9:16(2k)', '1152x2048', 1152, 2048),
  preset('16:9-4k', '16:9(4k)', '3840x2160', 3840, 2160),
  preset('9:16-4k', '9:16(4k)', '2160x3840', 2160, 3840),
  preset('auto', 'auto', 'auto'),
];

export const presetLevel = (value: string): number => (value.endsWith('-4k') ? 4 : value.endsWith('-2k') ? 2 : 1);
export const presetBaseRatio = (value: string): string => value.replace(/-(2k|4k)$/, '');

export interface Choice {
  value: string;
  label: string;
}

export const QUALITY_OPTIONS: readonly Choice[] = [
  { value: 'auto', label: '自动' },
  { value: 'high', label: '高' },
  { value: 'medium', label: '中' },
  { value: 'low', label: '低' },
];
/** Edge lengths of the qualities; their pixel count is the square. */
export const QUALITY_EDGES: Record<string, number> = { high: 2880, medium: 2048, low: 1024 };

export const VIDEO_FRAMES: readonly Choice[] = [
  { value: '1280x720', label: '横屏' },
  { value: '720x1280', label: '竖屏' },
  { value: '1024x1024', label: '方形' },
  { value: '1792x1024', label: '宽屏' },
  { value: '1024x1792', label: '长图' },
  { value: 'auto', label: 'auto' },
];

export const VIDEO_RATIOS: readonly Choice[] = [
  { value: '16:9', label: '横屏' },
  { value: '9:16', label: '竖屏' },
  { value: '1:1', label: '方形' },
  { value: '4:3', label: '横屏 4:3' },
  { value: '3:4', label: '竖屏 3:4' },
  { value: 'auto', label: 'auto' },
];

export const SEEDANCE_RESOLUTIONS = ['480p', '720p', '1080p'] as const;
export const SEEDANCE_RATIOS: readonly Choice[] = [
  { value: '16:9', label: '横屏' },
  { value: '9:16', label: '竖屏' },
  { value: '1:1', label: '方形' },
  { value: '4:3', label: '标准横屏' },
  { value: '3:4', label: '标准竖屏' },
  { value: '21:9', label: '宽银幕' },
  { value: 'adaptive', label: '自适应' },
];
export const SEEDANCE_DURATIONS = [-1, 4, 5, 6, 8, 10, 12, 15] as const;

export const SEEDANCE_FRAMES: Record<string, Record<string, string>> = {
  '480p': { '16:9': '864x496', '4:3': '752x560', '1:1': '640x640', '3:4': '560x752', '9:16': '496x864', '21:9': '992x432' },
  '720p': { '16:9': '1280x720', '4:3': '1112x834', '1:1': '960x960', '3:4': '834x1112', '9:16': '720x1280', '21:9': '1470x630' },
  '1080p': { '16:9': '1920x1080', '4:3': '1664x1248', '1:1': '1440x1440', '3:4': '1248x1664', '9:16': '1080x1920', '21:9': '2206x946' },
};

export const STANDARD_DURATIONS = [4, 5, 6, 7, 8, 9, 10, 12, 16, 20];
export const COMFY_DURATIONS = [1, 2, 3, 4, 5, 8, 10, 12, 15];

export const SEED_MAX = 2147483647;
