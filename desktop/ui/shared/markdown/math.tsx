// Math: formulas become one placeholder element each, drawn by KaTeX once per formula text and
// display mode. The markup is KaTeX's own (untrusted commands off), parsed once into a fragment
// that each later use clones, instead of thousands of tree nodes per formula.
import katex from 'katex';
import { useLayoutEffect, useRef } from 'react';
import { classesOf, hastText, type HastLike } from './hast';

export const MATH_TAG = 'quill-math';
const KATEX_OPTIONS = { trust: false, throwOnError: false, strict: 'ignore', maxExpand: 1000 } as const;
const CACHE_LIMIT = 2000;
const drawn = new Map<string, DocumentFragment>();

function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (char) => `&#${char.charCodeAt(0)};`);
}

/** KaTeX markup for a formula; a formula KaTeX cannot take shows as its text. */
function mathMarkup(tex: string, display: boolean): string {
  try {
    return katex.renderToString(tex, { ...KATEX_OPTIONS, displayMode: display });
  } catch {
    return `<span class="katex-error">${escapeHtml(tex)}</span>`;
  }
}

/** A fresh copy of a formula's drawing. */
function mathNodes(tex: string, display: boolean): Node {
  const key = `${display ? 'D' : 'I'}${tex}`;
  let fragment = drawn.get(key);
  if (!fragment) {
    const template = document.createElement('template');
    template.innerHTML = mathMarkup(tex, display);
    fragment = template.content;
    if (drawn.size >= CACHE_LIMIT) drawn.clear();
    drawn.set(key, fragment);
  }
  return fragment.cloneNode(true);
}

/** The placeholder for a formula node, or nothing when the node is not math. */
function placeholderFor(node: HastLike, parent: HastLike): { scope: HastLike; replacement: HastLike } | undefined {
  const classes = classesOf(node);
  const inline = classes.includes('math-inline');
  const display = classes.includes('math-display');
  const fenced = classes.includes('language-math');
  if (!inline && !display && !fenced) return undefined;
  // a ```math fence and a $$ block both arrive as <pre><code>: the whole <pre> is the formula
  const wholePre = node.tagName === 'code' && fenced && parent.tagName === 'pre';
  const scope = wholePre ? parent : node;
  const replacement = { type: 'element', tagName: MATH_TAG, properties: { tex: hastText(node), display: display || wholePre }, children: [] };
  return { scope, replacement };
}

function replaceMath(parent: HastLike, grandparent: HastLike | undefined): void {
  const children = parent.children ?? [];
  for (let index = 0; index < children.length; index++) {
    const child = children[index];
    if (child.type !== 'element') continue;
    const found = placeholderFor(child, parent);
    if (!found) {
      replaceMath(child, parent);
    } else if (found.scope === child) {
      children[index] = found.replacement;
    } else if (grandparent?.children) {
      const at = grandparent.children.indexOf(parent);
      if (at >= 0) grandparent.children[at] = found.replacement;
      return;
    }
  }
}

/** The rehype plug-in that marks formulas for `MathFormula`. */
export const rehypeMathPlaceholders = () => (tree: HastLike) => replaceMath(tree, undefined);

export function MathFormula({ tex, display }: { tex: string; display: boolean }) {
  const holder = useRef<HTMLSpanElement>(null);
  useLayoutEffect(() => holder.current?.replaceChildren(mathNodes(tex, display)), [tex, display]);
  return <span ref={holder} className={display ? 'block' : undefined} />;
}
