import type { KnowledgeFile } from '../common/records';

export const TYPES_MESSAGE = '仅支持 .txt、.docx、.xlsx';

export type ParseKind = 'unsupported' | 'success' | 'disabled' | 'processing' | 'start';

export interface ParseState {
  kind: ParseKind;
  label: string;
  canStart: boolean;
}

const STATES: Record<ParseKind, ParseState> = {
  unsupported: { kind: 'unsupported', label: '格式不支持', canStart: false },
  success: { kind: 'success', label: '已解析，可问答', canStart: false },
  disabled: { kind: 'disabled', label: '已解析，已停用检索', canStart: false },
  processing: { kind: 'processing', label: '解析中', canStart: false },
  start: { kind: 'start', label: '开始解析', canStart: true },
};

/** First match wins; a parse started here reads as running until its call returns. */
export function parseStateOf(file: KnowledgeFile, startedHere = false): ParseState {
  if (file.chunk_status === 'unsupported') return STATES.unsupported;
  if (file.vector_status === 'success') return STATES.success;
  if (file.vector_status === 'disabled') return STATES.disabled;
  if (file.vector_status === 'processing' || startedHere) return STATES.processing;
  return STATES.start;
}

export interface SearchSwitch {
  on: boolean;
  usable: boolean;
  label: string;
  tooltip: string;
}

export function searchSwitchOf(file: KnowledgeFile): SearchSwitch {
  const on = file.vector_status !== 'disabled';
  const usable = (file.chunks ?? 0) > 0;
  const name = file.name ?? '';
  const tooltip = !usable ? '解析完成后才能启用检索' : on ? '关闭后不参与检索，向量与切片会保留' : '开启后恢复参与检索';
  return { on, usable, label: `${name}${on ? '停用检索' : '启用检索'}`, tooltip };
}
