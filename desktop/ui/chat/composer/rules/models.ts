// The models the composer offers: the device's list (or the current model alone when it is empty)
// without the voice-enrollment models, searchable by name and label.

const VOICE_ENROLLMENT = new Set(['voice-enrollment', 'qwen-voice-enrollment']);

export const isVoiceEnrollment = (model: string) => VOICE_ENROLLMENT.has(model.trim().toLowerCase());

export function offeredModels(listed: unknown[], current: string): string[] {
  const names = listed.filter((m): m is string => typeof m === 'string' && m.trim() !== '');
  const base = names.length > 0 ? names : current ? [current] : [];
  return [...new Set(base)].filter((m) => !isVoiceEnrollment(m));
}

export function searchModels(models: string[], labels: Record<string, string>, query: string): string[] {
  const needle = query.trim().toLowerCase();
  if (!needle) return models;
  return models.filter((m) => m.toLowerCase().includes(needle) || (labels[m] ?? '').toLowerCase().includes(needle));
}

export const NO_MODELS = '账号暂无可用模型，请联系管理员在模型网关开启并配价模型';
export const modelsFailed = (error: string) => `模型列表加载失败：${error}`;
