import { afterEach, describe, expect, it } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { WorkbenchPage } from './WorkbenchPage';

afterEach(cleanup);

const page = () =>
  render(
    <WorkbenchPage
      kind="video"
      heading="视频创作台"
      prompt=""
      placeholder="描述镜头运动、主体动作、场景氛围和画面风格"
      onPrompt={() => undefined}
      references={null}
      summary="模型 · 720p · 6s"
      running={false}
      onStart={() => undefined}
      result={null}
      records={<p>记录列表</p>}
    />,
  );

describe('workbench page', () => {
  it('keeps the records and the settings in bottom drawers for narrow windows', async () => {
    page();
    fireEvent.click(screen.getByRole('button', { name: '记录' }));
    expect((await screen.findByTestId('video-records-drawer')).textContent).toContain('记录列表');
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });
    fireEvent.click(await screen.findByRole('button', { name: '参数' }));
    expect(await screen.findByTestId('video-settings-drawer')).toBeTruthy();
    expect(screen.getByTestId('video-model-picker')).toBeTruthy();
  });

  it('调整 shows the settings in the page and hides them again', () => {
    page();
    const adjust = screen.getByRole('button', { name: '调整' });
    fireEvent.click(adjust);
    expect(screen.getByTestId('video-workbench-settings')).toBeTruthy();
    fireEvent.click(adjust);
    expect(screen.queryByTestId('video-workbench-settings')).toBeNull();
  });
});
