// The image node's quick tools: the catalogue and the user's saved choice.

export interface QuickTool {
  id: string;
  label: string;
  title: string;
  /** Shown by default. */
  initial: boolean;
}

export const QUICK_TOOLS_KEY = 'canvas-image-quick-tools-v6';

export const QUICK_TOOLS: readonly QuickTool[] = [
  { id: 'copyPrompt', label: '复制提示词', title: '复制生成该图片的提示词', initial: true },
  { id: 'reversePrompt', label: '反推提示词', title: '创建反推提示词的文本和配置节点', initial: true },
  { id: 'replace', label: '替换图片', title: '替换图片', initial: true },
  { id: 'resize', label: '锁比例', title: '切换为自由比例', initial: false },
  { id: 'maskEdit', label: '局部编辑', title: '添加蒙版遮罩后局部修改', initial: true },
  { id: 'crop', label: '裁剪', title: '裁剪并生成新节点', initial: true },
  { id: 'split', label: '切图', title: '按行列切分图片', initial: true },
  { id: 'upscale', label: '放大', title: '放大图片分辨率', initial: true },
  { id: 'superResolve', label: '超分', title: 'AI 超分', initial: false },
  { id: 'angle', label: '多角度', title: '生成角度', initial: false },
  { id: 'view', label: '查看大图', title: '查看图片详情', initial: true },
];

/** The node items every image bar carries beside the quick tools. */
export const BASE_ITEMS = ['info', 'delete', 'saveAsset', 'download', 'edit'] as const;

export interface QuickToolChoice {
  ids: string[];
  showLabels: boolean;
}

export const defaultQuickTools = (): QuickToolChoice => ({ ids: QUICK_TOOLS.filter((t) => t.initial).map((t) => t.id), showLabels: false });

const KNOWN = new Set(QUICK_TOOLS.map((t) => t.id));

/** The saved choice; an unreadable value is removed and the defaults return, unknown ids are dropped. */
export function loadQuickTools(storage: Pick<Storage, 'getItem' | 'removeItem'>): QuickToolChoice {
  const text = storage.getItem(QUICK_TOOLS_KEY);
  if (text === null) return defaultQuickTools();
  try {
    const value = JSON.parse(text) as Partial<QuickToolChoice> | null;
    if (!value || !Array.isArray(value.ids)) throw new Error('unreadable');
    const ids = [...new Set(value.ids.filter((id): id is string => typeof id === 'string' && KNOWN.has(id)))];
    return { ids, showLabels: value.showLabels === true };
  } catch {
    storage.removeItem(QUICK_TOOLS_KEY);
    return defaultQuickTools();
  }
}

export function saveQuickTools(storage: Pick<Storage, 'setItem'>, choice: QuickToolChoice): void {
  const ids = QUICK_TOOLS.map((t) => t.id).filter((id) => choice.ids.includes(id));
  storage.setItem(QUICK_TOOLS_KEY, JSON.stringify({ ids, showLabels: choice.showLabels }));
}

/** The resize tool's label and title follow the node's ratio setting. */
export function quickToolText(tool: QuickTool, freeResize: boolean): { label: string; title: string } {
  if (tool.id !== 'resize') return tool;
  return freeResize ? { label: '自由比例', title: '切换为等比缩放' } : { label: '锁比例', title: '切换为自由比例' };
}
