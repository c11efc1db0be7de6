// Where director nodes go: imported and agent storyboards, and the strip's order.

export const SHOT_SPACING = 320;
export const SHOT_ROW_Y = 470;
export const LIBRARY_SPACING = 280;
export const CHARACTER_ROW_Y = -80;
export const SCENE_ROW_Y = 140;

/** The first new shot goes one step right of the rightmost shot centre, else at 0. */
export const firstShotX = (shotCentres: readonly number[]): number => (shotCentres.length ? Math.max(...shotCentres) + SHOT_SPACING : 0);

export const shotCentre = (x0: number, i: number) => ({ x: x0 + i * SHOT_SPACING, y: SHOT_ROW_Y });
export const characterCentre = (k: number) => ({ x: k * LIBRARY_SPACING, y: CHARACTER_ROW_Y });
export const sceneCentre = (k: number) => ({ x: k * LIBRARY_SPACING, y: SCENE_ROW_Y });

/** A dragged card's new index: the nearest whole step from where it was, kept inside the list. */
export function droppedIndex(index: number, dx: number, step: number, count: number): number {
  return Math.min(count - 1, Math.max(0, Math.round(index + dx / step)));
}

/** Moves one id to a new index; every shot is then placed at x = index × 320. */
export function reorderShots<T extends { id: string; position: { x: number; y: number } }>(ordered: readonly T[], id: string, to: number): T[] {
  const list = ordered.filter((shot) => shot.id !== id);
  const moved = ordered.find((shot) => shot.id === id);
  if (moved) list.splice(to, 0, moved);
  return list.map((shot, index) => ({ ...shot, position: { ...shot.position, x: index * SHOT_SPACING } }));
}

/** The strip's scale: the canvas scale kept within 0.55…1.15. */
export const stripScale = (k: number): number => Math.min(1.15, Math.max(0.55, k));

/** Agent seconds as a shot duration: at least 4, whole; unset for none. */
export const agentShotDuration = (seconds: unknown): number | undefined => {
  const value = Number(seconds);
  return Number.isFinite(value) && value > 0 ? Math.max(4, Math.round(value)) : undefined;
};

/** The agent's dialogue line and the subtitle it implies. */
export function agentShotTexts(description: string, dialogue: string, subtitle: string): { shotDialogue: string; shotSubtitle: string } {
  const spoken = dialogue.trim() ? `角色对镜头说:「${dialogue.trim()}」` : '';
  return { shotDialogue: [description.trim(), spoken].filter(Boolean).join(' '), shotSubtitle: subtitle.trim() || dialogue.trim() };
}
