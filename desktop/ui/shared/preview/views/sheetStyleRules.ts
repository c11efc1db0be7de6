// A sheet's style table as one class rule per style, so each mounted cell carries a class name and
// its place instead of a dozen inline properties (setting those was most of the first render).
import { useInsertionEffect, useMemo } from 'react';
import type { SheetBorder, SheetStyle } from '../../sheets';

export const GRID = '1px solid #e2e5e9';

const border = (side?: SheetBorder) => (side ? `${side.width}px ${side.style} ${side.color}` : GRID);

type Declarations = Partial<Record<'fontFamily' | 'fontSize' | 'fontWeight' | 'fontStyle' | 'textDecoration' | 'color' | 'background' | 'whiteSpace' | 'alignItems' | 'justifyContent' | 'textAlign' | 'paddingLeft' | 'borderTop' | 'borderLeft' | 'borderRight' | 'borderBottom', string>>;

export function cellDeclarations(style: SheetStyle): Declarations {
  return {
    fontFamily: style.font,
    fontSize: `${style.sizePx}px`,
    fontWeight: style.bold ? '700' : '400',
    fontStyle: style.italic ? 'italic' : 'normal',
    textDecoration: [style.underline && 'underline', style.strike && 'line-through'].filter(Boolean).join(' ') || 'none',
    color: style.color,
    background: style.fill,
    whiteSpace: style.wrap ? 'pre-wrap' : 'pre',
    alignItems: style.vertical === 'top' ? 'flex-start' : style.vertical === 'middle' ? 'center' : 'flex-end',
    justifyContent: style.horizontal === 'right' ? 'flex-end' : style.horizontal === 'center' ? 'center' : 'flex-start',
    textAlign: style.horizontal,
    paddingLeft: `${style.indentPx || 2}px`,
    ...(style.borders.top && { borderTop: border(style.borders.top) }),
    ...(style.borders.left && { borderLeft: border(style.borders.left) }),
    borderRight: border(style.borders.right),
    borderBottom: border(style.borders.bottom),
  };
}

let tables = 0;

/**
 * Class names for the style table's entries, their rules present before the cells mount. The
 * values go through the style object (as inline styles would), so a workbook's font name or
 * colour cannot reach the rule text unescaped.
 */
export function useStyleClasses(styles: SheetStyle[]): string[] {
  const prefix = useMemo(() => `sheet-style-${++tables}`, []);
  const names = useMemo(() => styles.map((_, index) => `${prefix}-${index}`), [prefix, styles]);
  useInsertionEffect(() => {
    const element = document.createElement('style');
    document.head.append(element);
    const probe = document.createElement('div').style;
    styles.forEach((style, index) => {
      probe.cssText = '';
      Object.assign(probe, cellDeclarations(style));
      element.sheet!.insertRule(`.${names[index]} { ${probe.cssText} }`, index);
    });
    return () => element.remove();
  }, [styles, names]);
  return names;
}
