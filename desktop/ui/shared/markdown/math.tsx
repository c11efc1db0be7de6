// Math: formulas become one placeholder element each, drawn by KaTeX once per formula text and
// display mode. The markup is KaTeX's own (untrusted commands off), kept as a string instead of
// thousands of tree nodes per formula.
import katex from 'katex';
import { classesOf, hastText, type HastLike } from './hast';

export const MATH_TAG = 'quill-math';
const KATEX_OPTIONS = { trust: false, throwOnError: false, strict: 'ignore', maxExpand: 1000 } as const;
const CACHE_LIMIT = 2000;
const drawn = new Map<string, string>();

function escapeHtml(text: string): string {
  return text.replace(/[&<>"']/g, (char) => `&#${char.charCodeAt(0)};`);
}

/** KaTeX markup for a formula; a formula KaTeX cannot take shows as its text. */
export function mathMarkup(tex: string, display: boolean): string {
  const key = `${display ? 'D' : 'I'}${tex}`;
  const known = drawn.get(key);
  if (known !== undefined) return known;
  let markup: string;
  try {
    markup = katex.renderToString(tex, { ...KATEX_OPTIONS, displayMode: display });
  } catch {
    markup = `<span class="katex-error">${escapeHtml(tex)}</span>`;
  }
  if (drawn.size >= CACHE_LIMIT) drawn.clear();
  drawn.set(key, markup);
  return markup;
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

export function MathFormula({ tex, display }: { tex?: string; display?: boolean }) {
  const markup = mathMarkup(String(tex ?? ''), Boolean(display));
  return <span className={display ? 'block' : undefined} dangerouslySetInnerHTML={{ __html: markup }} />;
}
