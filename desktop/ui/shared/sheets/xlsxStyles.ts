// The style part of an xlsx package read into the raw per-cell styles the model resolves: fonts,
// solid fills, borders, alignment and number formats by cell format index.
import type { SheetColour } from './colours';
import type { RawStyle } from './cellStyle';
import { attributes, blockOf, elements, firstElement } from './xmlScan';

// the built-in number formats a cell can name by id alone
const BUILT_IN_FORMATS: Record<number, string> = {
  1: '0', 2: '0.00', 3: '#,##0', 4: '#,##0.00', 9: '0%', 10: '0.00%', 11: '0.00E+00', 12: '# ?/?', 13: '# ??/??',
  14: 'mm-dd-yy', 15: 'd-mmm-yy', 16: 'd-mmm', 17: 'mmm-yy', 18: 'h:mm AM/PM', 19: 'h:mm:ss AM/PM', 20: 'h:mm',
  21: 'h:mm:ss', 22: 'm/d/yy h:mm', 37: '#,##0 ;(#,##0)', 38: '#,##0 ;[Red](#,##0)', 39: '#,##0.00 ;(#,##0.00)',
  40: '#,##0.00 ;[Red](#,##0.00)', 45: 'mm:ss', 46: '[h]:mm:ss', 47: 'mmss.0', 48: '##0.0E+0', 49: '@',
};

export function colourOf(tag: string | undefined): SheetColour | undefined {
  if (tag === undefined) return undefined;
  const attrs = attributes(tag);
  const tint = attrs.tint ? Number(attrs.tint) : undefined;
  if (attrs.rgb) return { argb: attrs.rgb };
  if (attrs.theme) return { theme: Number(attrs.theme), ...(tint ? { tint } : {}) };
  if (attrs.indexed) return { indexed: Number(attrs.indexed) };
  return undefined;
}

const childTag = (body: string, name: string) => new RegExp(`<${name}(?=[\\s/>])([^>]*)>`).exec(body)?.[1];

/** A flag child such as `<b/>`: present and not switched off by its value. */
function flag(body: string, name: string): boolean {
  const tag = childTag(body, name);
  if (tag === undefined) return false;
  const value = attributes(tag).val;
  return value !== '0' && value !== 'false' && value !== 'none';
}

function font(body: string): NonNullable<RawStyle['font']> {
  const size = Number(attributes(childTag(body, 'sz') ?? '').val);
  return {
    name: attributes(childTag(body, 'name') ?? '').val,
    size: Number.isFinite(size) && size > 0 ? size : undefined,
    bold: flag(body, 'b'),
    italic: flag(body, 'i'),
    underline: flag(body, 'u'),
    strike: flag(body, 'strike'),
    color: colourOf(childTag(body, 'color')),
  };
}

function fill(body: string): RawStyle['fill'] {
  const pattern = firstElement(body, 'patternFill');
  if (!pattern || pattern.attrs.patternType !== 'solid') return undefined;
  return { type: 'pattern', pattern: 'solid', fgColor: colourOf(childTag(pattern.body, 'fgColor')) };
}

function border(body: string): RawStyle['border'] {
  const sides: NonNullable<RawStyle['border']> = {};
  for (const side of ['top', 'right', 'bottom', 'left'] as const) {
    const element = firstElement(body, side);
    if (element?.attrs.style) sides[side] = { style: element.attrs.style, color: colourOf(childTag(element.body, 'color')) };
  }
  return sides;
}

function alignment(body: string): RawStyle['alignment'] | undefined {
  const tag = childTag(body, 'alignment');
  if (tag === undefined) return undefined;
  const attrs = attributes(tag);
  return {
    horizontal: attrs.horizontal,
    vertical: attrs.vertical === 'center' ? 'middle' : attrs.vertical,
    wrapText: attrs.wrapText === '1' || attrs.wrapText === 'true',
    indent: attrs.indent ? Number(attrs.indent) : undefined,
  };
}

/** Raw styles by cell format index (index 0, the default format, stays an empty style). */
export function readStyles(xml: string): RawStyle[] {
  const formats = new Map<number, string>();
  for (const { attrs } of elements(blockOf(xml, 'numFmts'), 'numFmt')) formats.set(Number(attrs.numFmtId), attrs.formatCode ?? '');
  const fonts = [...elements(blockOf(xml, 'fonts'), 'font')].map(({ body }) => font(body));
  const fills = [...elements(blockOf(xml, 'fills'), 'fill')].map(({ body }) => fill(body));
  const borders = [...elements(blockOf(xml, 'borders'), 'border')].map(({ body }) => border(body));
  return [...elements(blockOf(xml, 'cellXfs'), 'xf')].map(({ attrs, body }, index) => {
    if (index === 0) return {};
    const style: RawStyle = {};
    const format = Number(attrs.numFmtId ?? 0);
    const code = formats.get(format) ?? BUILT_IN_FORMATS[format];
    if (code) style.numFmt = code;
    const at = <T>(list: T[], id: string | undefined) => (id === undefined ? undefined : list[Number(id)]);
    const chosenFont = at(fonts, attrs.fontId);
    if (chosenFont) style.font = chosenFont;
    const chosenFill = at(fills, attrs.fillId);
    if (chosenFill) style.fill = chosenFill;
    const chosenBorder = at(borders, attrs.borderId);
    if (chosenBorder) style.border = chosenBorder;
    const aligned = alignment(body);
    if (aligned) style.alignment = aligned;
    return style;
  });
}
