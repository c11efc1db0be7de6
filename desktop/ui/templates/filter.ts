// Which templates the scene tab and the search text select, and in which section they sit.
import { ALL_SCENES, type Template } from './catalogue';

export function filterTemplates(templates: readonly Template[], scene: string, search: string): Template[] {
  const needle = search.trim().toLowerCase();
  return templates.filter((t) => (scene === ALL_SCENES || t.scene === scene) && (!needle || `${t.title}${t.output}${t.scene}`.toLowerCase().includes(needle)));
}

export function splitSections(templates: readonly Template[]): { combos: Template[]; singles: Template[] } {
  return { combos: templates.filter((t) => t.agentId === 'boss'), singles: templates.filter((t) => t.agentId !== 'boss') };
}
