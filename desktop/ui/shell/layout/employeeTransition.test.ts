import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ENTER_MS, LEAVE_MS, flightTransform, insetClip, installEmployeeTransitions } from './employeeTransition';

const box = (left: number, top: number, width: number, height: number) => ({ left, top, width, height });

describe('geometry', () => {
  it.each([
    [box(100, 50, 200, 100), box(0, 0, 1000, 600), 'inset(50px 700px 450px 100px)'],
    [box(0, 0, 1000, 600), box(0, 0, 1000, 600), 'inset(0px 0px 0px 0px)'],
    [box(-10, -10, 50, 50), box(0, 0, 100, 100), 'inset(0px 60px 60px 0px)'],
  ])('clip of %j inside %j', (inner, outer, expected) => expect(insetClip(inner, outer)).toBe(expected));

  it('flies and scales by width', () => {
    expect(flightTransform(box(10, 20, 40, 40), box(110, 220, 20, 20))).toBe('translate(100px, 200px) scale(0.5)');
  });
});

describe('transitions', () => {
  let listener: (tab: string, previous: string) => void;
  let enabled: boolean;
  let uninstall: () => void;
  const animate = vi.fn();
  const frames: FrameRequestCallback[] = [];
  const paint = () => {
    while (frames.length) frames.shift()!(0);
  };

  function place(element: Element, b: ReturnType<typeof box>) {
    element.getBoundingClientRect = () => ({ ...b, right: b.left + b.width, bottom: b.top + b.height, x: b.left, y: b.top, toJSON() {} }) as DOMRect;
  }

  beforeEach(() => {
    enabled = true;
    animate.mockReset().mockImplementation(() => ({ finished: Promise.resolve() }));
    Element.prototype.animate = animate as unknown as Element['animate'];
    vi.stubGlobal('requestAnimationFrame', (run: FrameRequestCallback) => frames.push(run));
    document.body.innerHTML = `
      <div class="quillmar-employees"><div class="employee-card" data-employee-id="boss">
        <img class="employee-avatar"><span class="employee-name">BOSS</span></div></div>`;
    place(document.querySelector('.employee-card')!, box(100, 100, 200, 120));
    uninstall = installEmployeeTransitions({
      enabled: () => enabled,
      onTabChange: (l) => {
        listener = l;
        return () => undefined;
      },
    });
  });

  afterEach(() => {
    uninstall();
    vi.unstubAllGlobals();
  });

  function showChat() {
    document.body.innerHTML = `<div class="quillmar-chat-workspace"><header><img data-employee-chat-avatar><b data-employee-chat-name>BOSS</b></header></div>`;
    place(document.querySelector('.quillmar-chat-workspace')!, box(0, 0, 1000, 600));
  }

  it('a card click into chat grows the chat out of the card and removes every copy', async () => {
    (document.querySelector('.employee-card') as HTMLElement).click();
    showChat();
    listener('chat', 'agents');
    paint();
    const clip = animate.mock.calls.find(([frames]) => frames[0].clipPath);
    expect(clip?.[0]).toEqual([{ clipPath: 'inset(100px 700px 380px 100px)' }, { clipPath: 'inset(0px 0px 0px 0px)' }]);
    expect(clip?.[1]).toMatchObject({ duration: ENTER_MS });
    await new Promise((r) => setTimeout(r, 0));
    expect(document.querySelectorAll('[aria-hidden="true"]')).toHaveLength(0);
    expect((document.querySelector('[data-employee-chat-name]') as HTMLElement).style.opacity).toBe('');
  });

  it('going back shrinks a frozen chat onto the card, which shows again afterwards', async () => {
    (document.querySelector('.employee-card') as HTMLElement).click();
    showChat();
    listener('chat', 'agents');
    paint();
    await new Promise((r) => setTimeout(r, 0));
    animate.mockClear();
    const workspace = document.querySelector('.quillmar-chat-workspace')!;
    listener('agents', 'chat');
    workspace.remove();
    document.body.insertAdjacentHTML('beforeend', '<div class="quillmar-employees"><div class="employee-card" data-employee-id="boss"></div></div>');
    place(document.querySelector('.employee-card')!, box(100, 100, 200, 120));
    paint();
    const [keyframes, timing] = animate.mock.calls[0];
    expect(keyframes[1]).toEqual({ clipPath: 'inset(100px 700px 380px 100px)' });
    expect(timing).toMatchObject({ duration: LEAVE_MS });
    await new Promise((r) => setTimeout(r, 0));
    expect((document.querySelector('.employee-card') as HTMLElement).style.visibility).toBe('');
    expect(document.querySelectorAll('[aria-hidden="true"]')).toHaveLength(0);
  });

  it('does nothing for other brands, or without a card click', () => {
    enabled = false;
    (document.querySelector('.employee-card') as HTMLElement).click();
    showChat();
    listener('chat', 'agents');
    enabled = true;
    listener('chat', 'agents');
    paint();
    expect(animate).not.toHaveBeenCalled();
  });
});
