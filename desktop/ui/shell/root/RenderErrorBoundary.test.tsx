import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { RenderErrorBoundary } from './RenderErrorBoundary';

afterEach(cleanup);

describe('render error boundary', () => {
  it('shows the error with a retry that draws the content again', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let fail = true;
    function Content() {
      if (fail) throw new Error('坏了');
      return <p>内容</p>;
    }
    render(
      <RenderErrorBoundary>
        <Content />
      </RenderErrorBoundary>,
    );
    expect(screen.getByRole('alert').textContent).toContain('界面渲染出错');
    expect(screen.getByRole('alert').textContent).toContain('坏了');
    fail = false;
    fireEvent.click(screen.getByRole('button', { name: '重试' }));
    expect(screen.getByText('内容')).toBeTruthy();
  });
});
