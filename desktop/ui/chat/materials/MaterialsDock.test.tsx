import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChatMessage } from '../engine/types';
import { MaterialsDock } from './MaterialsDock';

vi.mock('./useFileRecords', () => ({
  useFileRecords: (ids: string[]) => new Map(ids.map((id) => [id, id === 'gone' ? null : { name: `${id}.mp4`, mime: 'video/mp4' }])),
}));

afterEach(cleanup);

const messages: ChatMessage[] = [
  { id: 'u1', role: 'user', content: '', createdAt: '', attachments: [{ file_id: 'v1', mime: 'video/mp4', name: '探店' }] },
  { id: 'a1', role: 'assistant', content: '见 file:gone', createdAt: '' },
];

describe('materials dock', () => {
  it('counts materials, drops unreadable plain files and sends an action with its request shown', () => {
    const send = vi.fn();
    render(<MaterialsDock messages={messages} running={false} send={send} />);
    fireEvent.click(screen.getByLabelText('本次文件,共 1 条'));
    expect(screen.getByText('本次文件 · 1')).toBeTruthy();
    expect(screen.getByText('拆解和照着拍只支持 3 分钟以内的视频')).toBeTruthy();
    fireEvent.click(screen.getByText('拆解它'));
    expect(send).toHaveBeenCalledWith('拆解一下《探店》的视频结构和拍摄特点(视频 file:v1)', '拆解一下《探店》的视频结构和拍摄特点');
    fireEvent.click(screen.getByLabelText('关闭本次文件'));
    expect(screen.queryByTestId('materials-panel')).toBeNull();
  });

  it('disables actions while the conversation runs and shows nothing without materials', () => {
    const { rerender } = render(<MaterialsDock messages={messages} running send={vi.fn()} />);
    fireEvent.click(screen.getByTitle('本次文件'));
    expect((screen.getByText('拆解它') as HTMLButtonElement).disabled).toBe(true);
    rerender(<MaterialsDock messages={[]} running={false} send={vi.fn()} />);
    expect(screen.queryByTitle('本次文件')).toBeNull();
  });
});
