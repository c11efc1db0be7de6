// Content-security-policy hashes: of script files, and of the inline scripts of HTML pages.
import { createHash } from 'node:crypto';

export function cspHash(bytes) {
  return `'sha256-${createHash('sha256').update(bytes).digest('base64')}'`;
}

export const isScriptPath = (path) => path.endsWith('.js') || path.endsWith('.mjs');
export const isHtmlPath = (path) => path.endsWith('.html');

const scriptElement = /<script(?=[\s>])([^>]*)>([\s\S]*?)<\/script/gi;
const srcAttribute = /(?:^|\s)src\s*=/i;

// The exact text between the tags of every script element without a src attribute.
export function inlineScripts(html) {
  return [...html.matchAll(scriptElement)]
    .filter(([, attributes]) => !srcAttribute.test(attributes))
    .map(([, , body]) => body);
}

export function pageHashes(html) {
  return inlineScripts(html).map((body) => cspHash(Buffer.from(body, 'utf8')));
}
