/** The system prompt in front of a prompt, a blank line between. */
export function withSystemPrompt(prompt: string, systemPrompt: unknown): string {
  const system = typeof systemPrompt === 'string' ? systemPrompt.trim() : '';
  return system ? `${system}\n\n${prompt}` : prompt;
}

/** An edit prompt that names its references "图片1", "图片2", … */
export function numberedReferencePrompt(prompt: string, count: number): string {
  if (!count) return prompt.trim();
  const labels = Array.from({ length: count }, (_, i) => `图片${i + 1}`).join('、');
  return `参考图片编号：${labels}。请按这些编号理解提示词中的图片引用。\n\n${prompt.trim()}`;
}
