// What a material card offers, and the texts it sends and shows.
import type { Material } from './builder';
import { ANALYSIS_STEPS, etaSeconds, STATUS_LABELS } from './builder';

export interface MaterialAction {
  label: string;
  /** the text the user sees; null for a download */
  request: string | null;
}

export function materialActions(material: Material): MaterialAction[] {
  const title = material.title;
  switch (material.status) {
    case 'ready':
      return material.video ? [{ label: '拆解它', request: `拆解一下《${title}》的视频结构和拍摄特点` }] : [];
    case 'analyzed':
      return [
        { label: '看拆解', request: `把《${title}》的拆解结果完整给我看一下` },
        { label: '照着拍一条', request: `照着《${title}》的结构和节奏,拍一条我店里的` },
      ];
    case 'failed':
      return [{ label: '再试一次', request: `重新拆解一下《${title}》` }];
    case 'output':
    case 'file':
      return [{ label: '下载', request: null }];
    default:
      return [];
  }
}

/** The message sent: the request and the video it is about. */
export const requestMessage = (request: string, fileId: string) => `${request}(视频 file:${fileId})`;

/** "拆好了 · 12 个镜头", "拆解中 · 约 10 秒". */
export function statusLine(material: Material): string {
  let line = STATUS_LABELS[material.status];
  if (material.status === 'analyzed' && material.shots !== null) line += ` · ${material.shots} 个镜头`;
  const busy = material.status === 'downloading' || material.status === 'analyzing' || material.status === 'remaking';
  if (busy && material.eta !== null) line += ` · 约 ${etaSeconds(material.eta)} 秒`;
  return line;
}

/** The analysis steps: earlier ones done, the current one (named in the progress step) with its percent. */
export function analysisSteps(material: Material): Array<{ name: string; done: boolean; current: boolean; percent: number | null }> {
  const current = ANALYSIS_STEPS.findIndex((name) => material.step.includes(name));
  return ANALYSIS_STEPS.map((name, index) => ({
    name,
    done: current > index,
    current: current === index,
    percent: current === index ? material.percent : null,
  }));
}

export function durationText(seconds: number | null): string {
  if (seconds === null) return '';
  const whole = Math.round(seconds);
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
