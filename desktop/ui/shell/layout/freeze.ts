// A frozen copy of an element: a deep clone whose every element carries its original's computed
// style, placed fixed over the original's place, so it can be animated after the original is gone.

function copyComputedStyles(source: Element, target: Element): void {
  const computed = getComputedStyle(source);
  const style = (target as HTMLElement).style;
  if (style) {
    for (let i = 0; i < computed.length; i++) {
      const name = computed[i];
      style.setProperty(name, computed.getPropertyValue(name), computed.getPropertyPriority(name));
    }
  }
  const sourceChildren = source.children;
  const targetChildren = target.children;
  for (let i = 0; i < sourceChildren.length && i < targetChildren.length; i++) copyComputedStyles(sourceChildren[i], targetChildren[i]);
}

export function freeze(element: Element, rect: DOMRect = element.getBoundingClientRect()): HTMLElement {
  const copy = element.cloneNode(true) as HTMLElement;
  copyComputedStyles(element, copy);
  copy.removeAttribute('id');
  copy.querySelectorAll('[id]').forEach((node) => node.removeAttribute('id'));
  copy.setAttribute('aria-hidden', 'true');
  copy.setAttribute('inert', '');
  Object.assign(copy.style, {
    position: 'fixed',
    left: `${rect.left}px`,
    top: `${rect.top}px`,
    width: `${rect.width}px`,
    height: `${rect.height}px`,
    margin: '0',
    pointerEvents: 'none',
    zIndex: '60',
    boxSizing: 'border-box',
  });
  return copy;
}
