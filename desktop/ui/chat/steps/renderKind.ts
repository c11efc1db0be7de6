// What kind of result a tool step carries, and the names users see for steps and their states.
import type { StepStatus, ToolStep } from '../engine/types';

export type RenderKind = string | null;

/** The render kind of a step: a few names map to fixed kinds, else the step's own `render`. */
export function renderKind(step: Pick<ToolStep, 'name' | 'type' | 'render'>): RenderKind {
  const name = (step.name ?? '').toLowerCase();
  if (name === 'meeting_delegate') return 'delegate';
  if (step.render) return step.render;
  if (name === 'douyin.search') return 'douyin-search';
  if (name === 'render_visual') return 'visual';
  if (name === 'render_a2ui') return 'a2ui';
  if (step.type === 'web_search' || name === 'web_search') return 'search';
  return null;
}

const KIND_LABELS: Record<string, string> = {
  'citation-list': '知识库检索',
  'web-preview': '网页浏览',
  search: '联网搜索',
  'douyin-search': '抖音搜索',
  'douyin-works': '抖音作品',
  'douyin-users': '抖音账号',
  table: '列表',
  image: '图片',
  chart: '图表',
  visual: '图示',
  a2ui: '卡片',
  'sandbox-preview': '代码沙箱',
  file: '文件下载',
  delegate: '安排任务',
};

const NAME_LABELS: Record<string, string> = {
  video_remake: '视频复刻',
  video_generate: '生成视频',
  image_generate: '生成图片',
  video_concat: '拼接成片',
  video_analyze: '拆解视频',
  douyin_video_fetch: '下载抖音视频',
  gen_models_list: '查看可用模型',
};

export function stepLabel(step: Pick<ToolStep, 'name' | 'type' | 'render'>): string {
  const kind = renderKind(step);
  return (kind && KIND_LABELS[kind]) || NAME_LABELS[step.name] || step.name;
}

const STATUS_LABELS: Record<string, string> = {
  running: '进行中',
  success: '已完成',
  error: '没做成',
  interrupted: '等你确认',
};

export function statusLabel(status: StepStatus | string): string {
  return STATUS_LABELS[status] ?? status;
}
