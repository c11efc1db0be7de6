import { Component, type ReactNode } from 'react';
import { recordRenderError } from '../track';

interface State {
  error: Error | null;
}

/** A render error records `error.render` and shows a box that draws the content again on retry. */
export class RenderErrorBoundary extends Component<{ children: ReactNode }, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error)) };
  }

  componentDidCatch(error: unknown): void {
    recordRenderError(error);
  }

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    return (
      <div role="alert" className="m-auto max-w-md rounded-[var(--radius)] border border-border bg-card p-6 text-center">
        <div className="text-base font-semibold">界面渲染出错</div>
        <p className="mt-2 break-words text-sm text-muted-foreground">{error.message}</p>
        <button type="button" className="mt-4 rounded-md bg-primary px-4 py-1.5 text-sm text-primary-foreground" onClick={() => this.setState({ error: null })}>
          重试
        </button>
      </div>
    );
  }
}
