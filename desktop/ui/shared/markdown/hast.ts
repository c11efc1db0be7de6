// The few hast shapes the renderer's own plug-ins and components look at.
export interface HastLike {
  type?: string;
  value?: string;
  tagName?: string;
  properties?: Record<string, unknown> & { className?: unknown };
  children?: HastLike[];
}

export function hastText(node: HastLike | undefined): string {
  if (!node) return '';
  if (node.type === 'text') return node.value ?? '';
  return (node.children ?? []).map(hastText).join('');
}

export function classesOf(node: HastLike | undefined): string[] {
  return Array.isArray(node?.properties?.className) ? (node.properties.className as string[]) : [];
}
