// The texts of a slide deck's first 60 slides, read under the zip guard.
import { readZipTexts } from '../zip';

export const MAX_SLIDES = 60;

const SLIDE = /^ppt\/slides\/slide(\d+)\.xml$/;

function decodeXml(text: string): string {
  return text.replace(/&(lt|gt|amp|quot|apos|#\d+|#x[0-9a-f]+);/gi, (entity, name: string) => {
    const named: Record<string, string> = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" };
    if (named[name.toLowerCase()]) return named[name.toLowerCase()]!;
    const code = name[1] === 'x' || name[1] === 'X' ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
    return Number.isFinite(code) ? String.fromCodePoint(code) : entity;
  });
}

export function slideRuns(xml: string): string[] {
  // character-data sections stand as they are; the rest of the run is entity-decoded
  const runText = (raw: string) => raw.split(/<!\[CDATA\[([\s\S]*?)\]\]>/).map((part, index) => (index % 2 ? part : decodeXml(part))).join('');
  return [...xml.matchAll(/<a:t(?:\s[^>]*)?>([\s\S]*?)<\/a:t>/g)].map((match) => runText(match[1]!).trim()).filter(Boolean);
}

export type SlideTexts = { ok: true; slides: Array<{ page: number; texts: string[] }> } | { ok: false; tooLarge: boolean };

export function readSlideTexts(bytes: Uint8Array): SlideTexts {
  const read = readZipTexts(bytes, (name) => SLIDE.test(name));
  if (!read.ok) return { ok: false, tooLarge: read.error !== 'corrupt' && read.error !== 'unsupported' };
  const slides = [...read.value]
    .map(([name, xml]) => ({ page: Number(SLIDE.exec(name)![1]), texts: slideRuns(xml) }))
    .sort((a, b) => a.page - b.page)
    .slice(0, MAX_SLIDES);
  return { ok: true, slides };
}
