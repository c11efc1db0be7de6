// Screens with unsaved work can hold navigation: only the newest requested change runs, after one
// question, and only when the guard says yes.

export type NavigationGuard = () => boolean | Promise<boolean>;

let current: NavigationGuard | null = null;
let pending: (() => void) | null = null;
let checking = false;

/** Registers the guard; the returned function removes it only while it is still the current one. */
export function registerNavigationGuard(guard: NavigationGuard): () => void {
  current = guard;
  return () => {
    if (current === guard) current = null;
  };
}

function settle(allowed: boolean): void {
  const change = pending;
  pending = null;
  checking = false;
  if (allowed) change?.();
}

/** Runs the change now, or after the guard agrees; requests during a check replace the waiting one. */
export function guardedChange(change: () => void): void {
  if (!current) {
    change();
    return;
  }
  pending = change;
  if (checking) return;
  checking = true;
  let answer: boolean | Promise<boolean>;
  try {
    answer = current();
  } catch {
    settle(false);
    return;
  }
  if (typeof answer === 'boolean') {
    settle(answer);
    return;
  }
  Promise.resolve(answer).then(
    (allowed) => settle(allowed === true),
    () => settle(false),
  );
}

/** Forgets the guard and any waiting change (tests). */
export function resetNavigationGuard(): void {
  current = null;
  pending = null;
  checking = false;
}
