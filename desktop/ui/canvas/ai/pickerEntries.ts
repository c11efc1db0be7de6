import { modelsForCapability } from './models';
import type { AiConfig, Capability } from './types';

const WORDS: Record<Capability, string> = { image: '生图', video: '视频', text: '文本', audio: '音频' };

export const capabilityWord = (capability?: Capability): string => (capability ? WORDS[capability] : '');

/** The ids a picker lists: the capability's models, or the value and every model. */
export function pickerEntries(config: AiConfig, value: string, capability?: Capability): string[] {
  const ids = capability ? modelsForCapability(config, capability) : [value, ...config.models];
  return [...new Set(ids.filter((id) => id && id.trim()))];
}

/** The one disabled row of a picker with nothing to list. */
export function emptyPickerText(config: AiConfig, capability?: Capability): string {
  if (!config.models.length) return '请先到配置里添加渠道和模型';
  if (capability) return `请先在渠道里为${capabilityWord(capability)}指定模型`;
  return `暂无匹配的${capabilityWord(capability)}模型`;
}
