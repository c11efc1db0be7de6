import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChatMessage, Conversation } from '../engine';
import { MessageView } from './MessageView';

afterEach(cleanup);

function fakeConversation() {
  return {
    send: vi.fn(async () => true),
    editMessage: vi.fn(async () => true),
    removeMessage: vi.fn(async () => {}),
    regenerate: vi.fn(() => true),
    retryPersistMessage: vi.fn(async () => true),
  } as unknown as Conversation;
}

const message = (extra: Partial<ChatMessage>): ChatMessage => ({ id: 'm1', role: 'assistant', content: '', createdAt: '2026-01-01T02:00:00Z', ...extra });

function draw(extra: Partial<ChatMessage>, props: { latest?: boolean; viewOnly?: boolean } = {}) {
  const conversation = fakeConversation();
  render(<MessageView message={message(extra)} conversation={conversation} agentName="小助手" {...props} />);
  return conversation;
}

describe('assistant reply', () => {
  it('draws reasoning and a search step as one chain, the text and the usage line', async () => {
    draw({
      content: '你好，世界',
      reasoning: '先搜一下',
      tools: [{ id: 't1', name: 'web_search', status: 'success', args: { q: 'x' }, result: [{ url: 'https://example.test/', title: '示例' }] }],
      usage: { prompt_tokens: 10, completion_tokens: 5, total_tokens: 15 },
      durationMs: 900,
    });
    fireEvent.click(screen.getByText(/已思考 · 调用了 1 个工具/));
    expect(screen.getByText('联网搜索')).toBeTruthy();
    expect(await screen.findByText('你好，世界')).toBeTruthy();
    expect(screen.getByText('已完成 · 15 tokens').getAttribute('title')).toBe('输入 10 · 输出 5');
    expect(screen.getByText('用时 不到 1s')).toBeTruthy();
    expect(screen.getByText('10:00')).toBeTruthy();
  });

  it('shows thinking while a reply has nothing yet', () => {
    draw({ pending: true });
    expect(screen.getByText('思考中')).toBeTruthy();
    expect(screen.getByText('运行中')).toBeTruthy();
  });

  it('offers the failure card button only to the latest finished reply', () => {
    const failed = { id: 'v', name: 'video_generate', status: 'error' as const, result: 'InputVideoSensitiveContentDetected' };
    const conversation = draw({ content: '', tools: [failed] }, { latest: true });
    fireEvent.click(screen.getByText(/调用了 1 个工具/));
    fireEvent.click(screen.getByText('移除参考视频重试'));
    expect(conversation.send).toHaveBeenCalledWith('移除参考视频后重新生成视频');
    cleanup();
    draw({ content: '', tools: [failed] }, { latest: false });
    fireEvent.click(screen.getByText(/调用了 1 个工具/));
    expect(screen.queryByText('移除参考视频重试')).toBeNull();
  });

  it('reads an ask_user step that was skipped', () => {
    const ask = {
      id: 'a',
      name: 'ask_user',
      status: 'success' as const,
      args: { questions: [{ question: '选哪个？', options: [{ label: 'A' }] }] },
      result: '{"outcome":"skipped","answers":[]}',
    };
    draw({ content: '', tools: [ask] });
    fireEvent.click(screen.getByText(/调用了 1 个工具/));
    expect(screen.getByText('已选:你跳过了，助理按已知情况先做')).toBeTruthy();
  });

  it('shows the balance notice apart from the text', async () => {
    draw({ content: '部分结果\n\n⚠️ 账户余额不足，请充值' });
    expect(screen.getByText('账户余额不足，请充值后继续使用。')).toBeTruthy();
    expect(await screen.findByText('部分结果')).toBeTruthy();
  });

  it('regenerates and deletes, but not in view-only mode', () => {
    const conversation = draw({ content: '好的' });
    fireEvent.click(screen.getByText('重新生成'));
    fireEvent.click(screen.getByText('删除'));
    expect(conversation.regenerate).toHaveBeenCalledWith('m1');
    expect(conversation.removeMessage).toHaveBeenCalledWith('m1');
    cleanup();
    draw({ content: '好的' }, { viewOnly: true });
    expect(screen.queryByText('重新生成')).toBeNull();
  });
});

describe('generated media', () => {
  const images = ['file:1', 'file:2', 'file:3', 'file:4', 'file:5'];
  const candidates = [{ id: 'g', name: 'image_generate', status: 'success' as const, result: { candidates: true } }];

  it('shows four of five images until expanded, and sends the chosen candidate', () => {
    const conversation = draw({ content: '', generatedImages: images, tools: candidates }, { latest: true });
    expect(screen.getAllByRole('img', { name: /查看生成图片/ })).toHaveLength(4);
    fireEvent.click(screen.getByText('展开查看全部图片'));
    expect(screen.getAllByRole('img', { name: /查看生成图片/ })).toHaveLength(5);
    fireEvent.click(screen.getAllByText('用这张')[1]);
    expect(conversation.send).toHaveBeenCalledWith('用第2张 file:2');
  });

  it('shows placeholders while images are generated', () => {
    draw({ pending: true, tools: [{ id: 'g', name: 'image_generate', status: 'running', progress: { total: 3, images: [] } }] });
    expect(screen.getByText('图片生成中')).toBeTruthy();
    expect(screen.getAllByText('生成中…')).toHaveLength(3);
  });

  it('offers the library when a video does not load', () => {
    const { container } = render(<MessageView message={message({ generatedVideos: ['file:v'] })} conversation={null} agentName="" />);
    fireEvent.error(container.querySelector('video')!);
    expect(screen.getByText('视频加载失败，请到资源库查看')).toBeTruthy();
    expect(screen.getByText('打开资源库')).toBeTruthy();
  });
});

describe('user message', () => {
  it('draws answered questions with the recommended badge and skipped ones', () => {
    draw({ role: 'user', content: '- 颜色？：红（推荐）\n- 尺寸？：' });
    expect(screen.getByText('推荐')).toBeTruthy();
    expect(screen.getByText('已跳过')).toBeTruthy();
  });

  it('edits and resends', () => {
    const conversation = draw({ role: 'user', content: '原话' });
    fireEvent.click(screen.getByText('编辑'));
    fireEvent.change(screen.getByDisplayValue('原话'), { target: { value: '新话' } });
    fireEvent.click(screen.getByText('发送'));
    expect(conversation.editMessage).toHaveBeenCalledWith('m1', '新话');
  });

  it('shows a failed save and retries it', () => {
    const conversation = draw({ role: 'user', content: 'x', persistStatus: 'failed' });
    fireEvent.click(screen.getByText('重试保存'));
    expect(screen.getByText('未保存')).toBeTruthy();
    expect(conversation.retryPersistMessage).toHaveBeenCalledWith('m1');
  });
});
