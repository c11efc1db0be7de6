import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { Root } from './Root';

afterEach(() => {
  cleanup();
  delete window.__POLLUX_BRIDGE__;
});

function installBridge(answers: Record<string, unknown>) {
  const invoke = vi.fn(async (command: string) => {
    if (command in answers) return answers[command];
    throw `Command ${command} not allowed by ACL`;
  });
  window.__POLLUX_BRIDGE__ = {
    invoke,
    transformCallback: vi.fn(),
    unregisterCallback: vi.fn(),
    runCallback: vi.fn(),
    metadata: { windowLabel: 'main', webviewLabel: 'main' },
  };
  return invoke;
}

describe('Root', () => {
  it('shows a plain page outside the desktop host', () => {
    const { container } = render(<Root />);
    expect(container.querySelector('main')?.dataset.host).toBe('browser');
    expect(screen.queryByTestId('app-identity')).toBeNull();
  });

  it('shows the name and version the host reports', async () => {
    const invoke = installBridge({ 'plugin:app|name': 'Quillmar', 'plugin:app|version': '2.2.3' });
    render(<Root />);
    expect((await screen.findByTestId('app-identity')).textContent).toBe('Quillmar 2.2.3');
    expect(invoke).toHaveBeenCalledWith('plugin:app|version', undefined);
  });

  it('shows the refusal when the host refuses', async () => {
    installBridge({ 'plugin:app|name': 'Quillmar' });
    render(<Root />);
    expect((await screen.findByTestId('app-identity-error')).textContent).toBe(
      'Command plugin:app|version not allowed by ACL',
    );
  });
});
