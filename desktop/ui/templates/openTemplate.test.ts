import { describe, expect, it } from 'vitest';
import { TEMPLATES } from './catalogue';
import { employeeFor } from './openTemplate';

const template = TEMPLATES.find((t) => t.id === 'new-product-poster')!;

describe('template employee', () => {
  it.each([
    ['its own employee', [{ id: 'boss', role: 'master' }, { id: 'image-designer' }], 'image-designer', false],
    ['BOSS when the employee is missing', [{ id: 'boss', role: 'master' }], 'boss', true],
    ['BOSS when the employee is hidden', [{ id: 'boss', role: 'master' }, { id: 'image-designer', tags: { visibility: 'internal' } }], 'boss', true],
  ])('%s', (_name, agents, id, fallback) => {
    expect(employeeFor(template, agents)).toMatchObject({ agent: { id }, fallback });
  });

  it('nobody without BOSS', () => {
    expect(employeeFor(template, [{ id: 'x' }])).toBeUndefined();
  });
});
