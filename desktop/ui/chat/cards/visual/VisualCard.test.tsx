import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { readVisualSpec } from './spec';
import { VisualCard } from './VisualCard';

afterEach(cleanup);

function draw(input: unknown) {
  const spec = readVisualSpec(input);
  if (!spec) throw new Error('no card');
  return render(<VisualCard spec={spec} />);
}

describe('visual card', () => {
  it('draws a pie of 1, 1, 1 as 34 %, 33 %, 33 % with its legend and label', () => {
    draw({ type: 'pie', title: '渠道', items: [{ label: '甲', value: 1 }, { label: '乙', value: 1 }, { label: '丙', value: '1' }] });
    expect(screen.getByRole('img').getAttribute('aria-label')).toBe('饼图:甲 34%、乙 33%、丙 33%');
    expect(screen.getAllByTestId('pie-legend').map((row) => row.textContent)).toEqual(['甲134%', '乙133%', '丙133%']);
    expect(screen.getByRole('heading').textContent).toBe('渠道');
  });

  it('hides legend values when the unit is a percentage', () => {
    draw({ type: 'pie', unit: '%', items: [{ label: '甲', value: 60 }, { label: '乙', value: 40 }] });
    expect(screen.getAllByTestId('pie-legend').map((row) => row.textContent)).toEqual(['甲60%', '乙40%']);
  });

  it('writes funnel shares of the first item and conversions of the previous one', () => {
    draw({ type: 'funnel', unit: '人', items: [{ label: '访问', value: 10000 }, { label: '加购', value: 2000 }, { label: '下单', value: 500 }] });
    const text = screen.getByLabelText('漏斗图').textContent;
    expect(text).toContain('1万人 · 100%');
    expect(text).toContain('转化 20%');
    expect(text).toContain('500人 · 5%');
    expect(text).toContain('转化 25%');
  });

  it('merges a matrix column with equal text in rows 2 to 4 into one cell', () => {
    draw({
      type: 'matrix',
      columns: ['阶段', '负责人'],
      rows: [
        { label: '一', cells: ['准备', '甲'] },
        { label: '二', cells: ['执行', '乙'] },
        { label: '三', cells: ['执行', '丙'] },
        { label: '四', cells: ['执行', '丁'] },
      ],
    });
    const cell = screen.getByText('执行');
    expect(cell.getAttribute('rowspan')).toBe('3');
    expect(screen.getAllByText('执行')).toHaveLength(1);
  });

  it('shows an unknown summary status as done, with the title inside the drawing', () => {
    draw({ type: 'summary', title: '周报', status: 'whatever', conclusion: '顺利', items: [{ label: '报告' }], risks: ['延期'] });
    const card = screen.getByText('周报').closest('[data-card="visual"]') as HTMLElement;
    expect(within(card).getByText('已完成')).toBeTruthy();
    expect(within(card).getByText('交付物 1 项')).toBeTruthy();
    expect(within(card).queryByText('关键发现')).toBeNull();
    expect(within(card).getByRole('button', { name: '复制卡片内容' })).toBeTruthy();
  });

  it('lists relation edges for screen readers in the wide drawing', () => {
    draw({ type: 'relation', title: '关系', nodes: [{ label: '店' }, { label: '客' }, { label: '仓' }], edges: [{ from: '店', to: '客', label: '服务', both: true }] });
    expect(screen.getByTestId('relation-edges').textContent).toBe('店 ⇄ 客 服务');
  });
});
