// Skill lists: trimmed texts, each skill once, at the position it was last added.

// Alias groups of skills that mean the same; none in this build.
const ALIASES: readonly (readonly string[])[] = [];

const aliasGroup = (skill: string) => ALIASES.find((group) => group.includes(skill));

export function normaliseSkills(list: unknown): string[] {
  const out: string[] = [];
  if (!Array.isArray(list)) return out;
  for (const entry of list) {
    if (typeof entry !== 'string' || !entry.trim()) continue;
    const skill = entry.trim();
    const group = aliasGroup(skill);
    for (let i = out.length - 1; i >= 0; i--) {
      if (out[i] === skill || (group && group.includes(out[i]))) out.splice(i, 1);
    }
    out.push(skill);
  }
  return out;
}

export const sameList = (a: readonly string[], b: readonly unknown[]): boolean =>
  a.length === b.length && a.every((value, i) => value === b[i]);
