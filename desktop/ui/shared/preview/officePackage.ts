// Office packages are cleaned before a renderer reads them. Renderers build their elements in the
// page's own document, where an image fetches its address as soon as it is set, and the slide
// renderer writes run text, as it stands in the XML, as HTML: so outside targets go before
// rendering, and character-data sections (the one way raw markup stands in XML text) become
// escaped text.
import { strFromU8, strToU8, zipSync } from 'fflate';
import { readZipEntries, type ZipResult } from '../zip';

const RELATIONSHIP = /<Relationship\b[^>]*?(?:\/>|>[\s\S]*?<\/Relationship>)/gi;
const EXTERNAL = /\bTargetMode\s*=\s*["']External["']/i;
const HYPERLINK = /\bType\s*=\s*["'][^"']*\/hyperlink["']/i;
const SLIDE_PART = /^ppt\/(?:slides|slideLayouts|slideMasters|notesSlides)\/[^/]+\.xml$/;
const TEXT_RUN = /(<a:t(?:\s[^>]*)?>)([\s\S]*?)(<\/a:t>)/g;
const CHARACTER_DATA = /<!\[CDATA\[([\s\S]*?)\]\]>/g;

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/**
 * Outside targets are emptied; the relationship itself stays, since renderers refuse a part whose
 * references do not resolve. Links keep their target (the sanitising pass vets them).
 */
export function dropOutsideTargets(rels: string): string {
  return rels.replace(RELATIONSHIP, (relationship) =>
    EXTERNAL.test(relationship) && !HYPERLINK.test(relationship) ? relationship.replace(/\bTarget\s*=\s*("[^"]*"|'[^']*')/i, 'Target=""') : relationship,
  );
}

/** Run text with its character-data sections written as escaped text, which HTML parsing reads as text. */
export function escapeSlideText(xml: string): string {
  return xml.replace(TEXT_RUN, (_match, open: string, text: string, close: string) => open + text.replace(CHARACTER_DATA, (_section, raw: string) => escapeXml(raw)) + close);
}

/** The package rewritten for rendering, read under the zip guard. */
export function cleanOfficePackage(bytes: Uint8Array): ZipResult<Uint8Array> {
  const read = readZipEntries(bytes, () => true);
  if (!read.ok) return read;
  const entries: Record<string, Uint8Array> = {};
  for (const [name, data] of read.value) {
    if (name.endsWith('.rels')) entries[name] = strToU8(dropOutsideTargets(strFromU8(data)));
    else if (SLIDE_PART.test(name)) entries[name] = strToU8(escapeSlideText(strFromU8(data)));
    else entries[name] = data;
  }
  // stored, not deflated: the package only lives until the renderer has read it
  return { ok: true, value: zipSync(entries, { level: 0 }) };
}
