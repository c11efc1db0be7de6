import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useUiStore } from '../../shell/state';
import { ResourceViewer } from './ResourceViewer';

const fetchBytes = vi.hoisted(() => vi.fn());
vi.mock('../../shell/api', async (original) => ({ ...(await original<typeof import('../../shell/api')>()), fetchBytes }));

afterEach(() => {
  cleanup();
  fetchBytes.mockReset();
});

const reply = (text: string, ok = true) => ({ ok, status: ok ? 200 : 500, type: 'text/plain', blob: new Blob([text]) });

describe('resource viewer', () => {
  it('opens README as text through the markdown renderer', async () => {
    fetchBytes.mockResolvedValue(reply('# 说明\n\n正文一段'));
    render(<ResourceViewer file={{ id: 'f1', name: 'README' }} onBack={vi.fn()} />);
    expect(screen.getByTestId('resource-viewer').dataset.kind).toBe('text');
    expect(await screen.findByText('正文一段')).toBeTruthy();
  });

  it.each([
    ['old.doc', '无法在此预览「old.doc」（旧版二进制格式暂不支持纯前端预览）,可下载后用本地办公软件打开 下载文件'],
    ['archive.zip', '暂不支持预览「ZIP」类型 下载文件'],
  ])('says what it cannot show for %s', async (name, text) => {
    fetchBytes.mockResolvedValue(reply('x'));
    render(<ResourceViewer file={{ id: 'f1', name }} onBack={vi.fn()} />);
    expect((await screen.findByText((_content, element) => element?.tagName === 'P' && element.textContent === text)).textContent).toBe(text);
  });

  it('sends a writing template as the pending chat prompt and collapses the panel', () => {
    render(<ResourceViewer file={{ id: 'f1', name: 'a.png' }} onBack={vi.fn()} />);
    fireEvent.click(screen.getByText('写一篇有见地的书评或影评'));
    expect(useUiStore.getState().pendingChatDraft?.text).toBe('写一篇有见地的书评或影评');
    expect(useUiStore.getState().activeTab).toBe('chat');
    fireEvent.click(screen.getByText('收起'));
    expect(screen.getByText('展开文稿助理')).toBeTruthy();
    expect(screen.queryByTestId('writing-panel')).toBeNull();
  });
});
