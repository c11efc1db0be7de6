// The runner hosts' pages. Each page is self-contained: a sandboxed frame without
// `allow-same-origin` may load no other file of the app's scheme, so the libraries a page needs
// are inlined in front of its bootstrap. Runs at build time (node), never in the app page.
import { existsSync, readFileSync } from 'node:fs';

const here = (path) => decodeURIComponent(new URL(path, import.meta.url).pathname);
// the workspace's own copies first (React 18 beside the app's React 19), then the hoisted ones
const LIBRARY_ROOTS = [here('../../runner-libs/node_modules/'), here('../../../node_modules/')];

function libraryFile(file) {
  const found = LIBRARY_ROOTS.map((root) => root + file).find((path) => existsSync(path));
  if (!found) throw new Error(`runner library missing: ${file} (run npm ci)`);
  return found;
}

const REACT = ['react/umd/react.production.min.js', 'react-dom/umd/react-dom.production.min.js'];

/**
 * The pages' libraries, by page: mermaid 10; React 18 with Babel for component code; React for
 * the plug-in pages (a module may read the runtime's React as it loads, in its host frame too).
 */
const PAGE_LIBRARIES = {
  mermaid: ['mermaid/dist/mermaid.min.js'],
  react: [...REACT, '@babel/standalone/babel.min.js'],
  plugin: REACT,
};

/**
 * Script text made safe to sit between script tags: `</script` would end the element and `<!--`
 * could switch the parser into its escaped state. Both only ever occur inside string or regular
 * expression literals, where the escaped forms mean the same characters.
 */
export function inlineSafe(code) {
  return code.replace(/<\/script/gi, (match) => `<\\/${match.slice(2)}`).replace(/<!--/g, '<\\x21--');
}

function withLibraries(bootstrap, files) {
  const scripts = files.map((file) => `<script>${inlineSafe(readFileSync(libraryFile(file), 'utf8'))}</script>\n`).join('');
  // a function replacer: library text is full of `$` patterns a replacement string would expand
  return bootstrap.replace('<body>\n', () => `<body>\n${scripts}`);
}

/** Path under the build output → page text. */
export function runnerPages() {
  const bootstrap = readFileSync(here('./bootstrap.html'), 'utf8');
  return {
    'runner/index.html': bootstrap,
    'runner/mermaid.html': withLibraries(bootstrap, PAGE_LIBRARIES.mermaid),
    'runner/react.html': withLibraries(bootstrap, PAGE_LIBRARIES.react),
    'canvas-runner/index.html': bootstrap,
    'canvas-runner/plugin/host.html': withLibraries(bootstrap, PAGE_LIBRARIES.plugin),
    'canvas-runner/plugin/node.html': withLibraries(bootstrap, PAGE_LIBRARIES.plugin),
  };
}
