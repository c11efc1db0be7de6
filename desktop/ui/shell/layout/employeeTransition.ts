// Employee transitions of the quillmar brand: from an employee card on the team page into its
// chat, the chat grows out of the card while the card's avatar and name fly to the chat header;
// back to the team page, the chat shrinks onto the card. Web Animations only.
import { freeze } from './freeze';

export const ENTER_MS = 520;
export const TEAM_FADE_MS = 300;
export const CONTENT_FADE_MS = 200;
export const CARD_BACKGROUND_FROM_MS = 320;
export const SWAP_AT_MS = 420;
export const LEAVE_MS = 480;
const EASE_IN_OUT_CUBIC = 'cubic-bezier(0.65, 0, 0.35, 1)';
// A card click counts for the tab change that follows it this soon.
const CARD_CLICK_WINDOW_MS = 1500;

const CARD_SELECTOR = '.quillmar-employees .employee-card[data-employee-id]';
const WORKSPACE_SELECTOR = '.quillmar-chat-workspace';

interface Box {
  left: number;
  top: number;
  width: number;
  height: number;
}

/** The clip that shows only `inner` of `outer`, as an inset() value. */
export function insetClip(inner: Box, outer: Box): string {
  const top = Math.max(0, inner.top - outer.top);
  const left = Math.max(0, inner.left - outer.left);
  const right = Math.max(0, outer.left + outer.width - (inner.left + inner.width));
  const bottom = Math.max(0, outer.top + outer.height - (inner.top + inner.height));
  return `inset(${top}px ${right}px ${bottom}px ${left}px)`;
}

/** Moves and scales `from` onto `to`; the scale follows the width, or the font size for texts. */
export function flightTransform(from: Box, to: Box, scale = to.width / (from.width || 1)): string {
  return `translate(${to.left - from.left}px, ${to.top - from.top}px) scale(${scale})`;
}

const boxOf = (element: Element): Box => {
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, width: r.width, height: r.height };
};

interface CardClick {
  employeeId: string;
  at: number;
  card: Box;
  background: string;
  radius: string;
  teamCopy: HTMLElement | null;
  avatar: HTMLElement | null;
  name: HTMLElement | null;
  nameFontSize: number;
}

const reducedMotion = () => {
  try {
    return window.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false;
  } catch {
    return false;
  }
};

const afterPaint = (run: () => void) => requestAnimationFrame(() => requestAnimationFrame(run));

function removeAfter(element: Element, animation: Animation): void {
  animation.finished.then(
    () => element.remove(),
    () => element.remove(),
  );
}

/** Flies a frozen copy onto its target, which stays invisible until the swap. */
function flyInto(copy: HTMLElement | null, target: HTMLElement | null, scale: (from: Box, to: Box, target: HTMLElement) => number): void {
  if (!copy) return;
  if (!target) {
    copy.remove();
    return;
  }
  const from = boxOf(copy);
  const to = boxOf(target);
  target.style.opacity = '0';
  const flight = copy.animate([{ transform: 'none' }, { transform: flightTransform(from, to, scale(from, to, target)) }], {
    duration: SWAP_AT_MS,
    easing: EASE_IN_OUT_CUBIC,
    fill: 'forwards',
  });
  const swap = () => {
    target.style.opacity = '';
    copy.remove();
  };
  flight.finished.then(swap, swap);
}

function playEnter(click: CardClick): void {
  const workspace = document.querySelector<HTMLElement>(WORKSPACE_SELECTOR);
  if (!workspace) {
    click.teamCopy?.remove();
    click.avatar?.remove();
    click.name?.remove();
    return;
  }
  const panel = boxOf(workspace);
  const timing = { duration: ENTER_MS, easing: EASE_IN_OUT_CUBIC };
  workspace.animate([{ clipPath: insetClip(click.card, panel) }, { clipPath: insetClip(panel, panel) }], timing);
  if (click.teamCopy) {
    click.teamCopy.style.zIndex = '40';
    removeAfter(click.teamCopy, click.teamCopy.animate([{ opacity: 1 }, { opacity: 0 }], { duration: TEAM_FADE_MS, fill: 'forwards' }));
  }
  for (const child of Array.from(workspace.children)) {
    child.animate([{ opacity: 0, transform: 'translateY(4px)' }, { opacity: 1, transform: 'none' }], { duration: CONTENT_FADE_MS, easing: 'ease-out' });
  }
  const background = document.createElement('div');
  background.setAttribute('aria-hidden', 'true');
  Object.assign(background.style, { position: 'fixed', pointerEvents: 'none', zIndex: '45', background: click.background, borderRadius: click.radius });
  const at = (box: Box) => ({ left: `${box.left}px`, top: `${box.top}px`, width: `${box.width}px`, height: `${box.height}px` });
  Object.assign(background.style, at(click.card));
  document.body.appendChild(background);
  const fadeFrom = CARD_BACKGROUND_FROM_MS / ENTER_MS;
  removeAfter(
    background,
    background.animate(
      [
        { ...at(click.card), opacity: 1, offset: 0 },
        { opacity: 1, offset: fadeFrom },
        { ...at(panel), opacity: 0, offset: 1 },
      ],
      { ...timing, fill: 'forwards' },
    ),
  );
  flyInto(click.avatar, document.querySelector('[data-employee-chat-avatar]'), (from, to) => to.width / (from.width || 1));
  flyInto(click.name, document.querySelector('[data-employee-chat-name]'), (_, __, target) => {
    const size = parseFloat(getComputedStyle(target).fontSize);
    return size && click.nameFontSize ? size / click.nameFontSize : 1;
  });
}

function playLeave(employeeId: string, workspaceCopy: HTMLElement, panel: Box): void {
  const card = Array.from(document.querySelectorAll<HTMLElement>(CARD_SELECTOR)).find((c) => c.dataset.employeeId === employeeId);
  if (!card) {
    workspaceCopy.remove();
    return;
  }
  card.style.visibility = 'hidden';
  const shrink = workspaceCopy.animate([{ clipPath: insetClip(panel, panel) }, { clipPath: insetClip(boxOf(card), panel) }], {
    duration: LEAVE_MS,
    easing: EASE_IN_OUT_CUBIC,
    fill: 'forwards',
  });
  const done = () => {
    workspaceCopy.remove();
    card.style.visibility = '';
  };
  shrink.finished.then(done, done);
}

function cardClickFrom(card: HTMLElement): CardClick {
  const style = getComputedStyle(card);
  const team = card.closest('.quillmar-employees');
  const avatar = card.querySelector('.employee-avatar');
  const name = card.querySelector('.employee-name');
  const frozen = (element: Element | null) => {
    if (!element) return null;
    const copy = freeze(element);
    copy.style.zIndex = '70';
    return copy;
  };
  return {
    employeeId: card.dataset.employeeId ?? '',
    at: Date.now(),
    card: boxOf(card),
    background: style.background || style.backgroundColor,
    radius: style.borderRadius,
    teamCopy: team ? freeze(team) : null,
    avatar: frozen(avatar),
    name: frozen(name),
    nameFontSize: name ? parseFloat(getComputedStyle(name).fontSize) : 0,
  };
}

export interface TransitionEnvironment {
  enabled(): boolean;
  /** Calls back with every tab change, before the new screen is drawn; returns the unsubscriber. */
  onTabChange(listener: (tab: string, previous: string) => void): () => void;
}

/** Watches employee-card clicks and tab changes between `agents` and `chat`; returns the uninstaller. */
export function installEmployeeTransitions(env: TransitionEnvironment): () => void {
  let click: CardClick | null = null;
  let lastEmployeeId = '';

  const onClick = (event: MouseEvent) => {
    const card = (event.target as Element | null)?.closest?.<HTMLElement>(CARD_SELECTOR);
    if (!card || !env.enabled() || reducedMotion()) return;
    click = cardClickFrom(card);
  };
  document.addEventListener('click', onClick, true);

  const unsubscribe = env.onTabChange((tab, previous) => {
    if (!env.enabled() || reducedMotion()) return;
    if (previous === 'agents' && tab === 'chat' && click && Date.now() - click.at <= CARD_CLICK_WINDOW_MS) {
      const entering = click;
      click = null;
      lastEmployeeId = entering.employeeId;
      for (const copy of [entering.teamCopy, entering.avatar, entering.name]) if (copy) document.body.appendChild(copy);
      afterPaint(() => playEnter(entering));
      return;
    }
    if (previous === 'chat' && tab === 'agents' && lastEmployeeId) {
      const workspace = document.querySelector(WORKSPACE_SELECTOR);
      if (!workspace) return;
      const panel = boxOf(workspace);
      const copy = freeze(workspace);
      document.body.appendChild(copy);
      const employeeId = lastEmployeeId;
      afterPaint(() => playLeave(employeeId, copy, panel));
    }
  });

  return () => {
    document.removeEventListener('click', onClick, true);
    unsubscribe();
  };
}
