// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { applyTint, LEGACY_PALETTE, resolveColour, themeColours } from './colours';
import { formatValue } from './numberFormat';

const THEME = `<a:theme><a:themeElements><a:clrScheme name="Office">
<a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
<a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2>
<a:accent1><a:srgbClr val="4472C4"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2>
<a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4>
<a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6>
<a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink>
</a:clrScheme></a:themeElements></a:theme>`;

describe('sheet colours', () => {
  const theme = themeColours(THEME);

  it('reads the scheme in slot order, last colours first', () => {
    expect(theme).toEqual(['FFFFFF', '000000', 'E7E6E6', '44546A', '4472C4', 'ED7D31', 'A5A5A5', 'FFC000', '5B9BD5', '70AD47', '0563C1', '954F72']);
  });

  it.each<[Parameters<typeof resolveColour>[0], string | null]>([
    [{ argb: 'FF1F4E79' }, '#1F4E79'],
    [{ theme: 4 }, '#4472C4'],
    [{ theme: 4, tint: -0.5 }, '#223962'],
    [{ theme: 0, tint: -0.15 }, '#D9D9D9'],
    [{ theme: 1, tint: 0.5 }, '#808080'],
    [{ indexed: 10 }, '#FF0000'],
    [{ indexed: 64 }, null],
    [{ theme: 40 }, null],
    [undefined, null],
  ])('%j → %s', (colour, hex) => {
    expect(resolveColour(colour, theme)).toBe(hex);
  });

  it('keeps 64 palette entries and leaves an untinted colour alone', () => {
    expect(LEGACY_PALETTE).toHaveLength(64);
    expect(applyTint('123456', 0)).toBe('123456');
  });
});

describe('number formats', () => {
  it.each<[unknown, string, string]>([
    [1234.5, 'General', '1234.5'],
    [0.1 + 0.2, '', '0.3'],
    [3.7, '0', '4'],
    [3.14159, '0.00', '3.14'],
    [1234567, '#,##0', '1,234,567'],
    [-1234.567, '#,##0.00', '-1,234.57'],
    [0.256, '0%', '26%'],
    [0.25634, '0.00%', '25.63%'],
    [45000, 'yyyy-mm-dd', '2023-03-15'],
    [new Date(Date.UTC(2024, 0, 5)), 'yyyy/m/d', '2024/1/5'],
    [new Date(Date.UTC(2024, 10, 25)), 'm/d/yy', '11/25/24'],
    [0.5, 'h:mm', '12:00'],
    [0.75 + 30 / 86400, 'h:mm:ss', '18:00:30'],
    [12.5, '0.00"元"', '12.50元'],
    [99, '"¥"#,##0', '¥99'],
    [5, '@', '5'],
    ['文字', '0.00', '文字'],
    [true, 'General', 'TRUE'],
    [-0.001, '0.00', '0.00'],
  ])('%j with %s → %s', (value, format, text) => {
    expect(formatValue(value, format)).toBe(text);
  });
});
