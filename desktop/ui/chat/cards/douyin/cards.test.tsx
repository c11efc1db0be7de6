import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AccountList } from './AccountList';
import { openDouyinPage } from './openPage';
import { playerScale } from './PlayerOverlay';
import { readDouyinWorks, type DouyinAccount } from './readers';
import { WorksStrip } from './WorksStrip';

afterEach(cleanup);

const works = readDouyinWorks({
  nickname: '店',
  works: Array.from({ length: 6 }, (_, index) => ({ aweme_id: `7300000000${index}`, title: `作品${index}` })),
});

describe('works strip', () => {
  it('shows four, adds four with "查看更多", and plays a long id in the sandboxed player until Escape', () => {
    render(<WorksStrip works={works} />);
    expect(screen.getAllByTestId('douyin-work')).toHaveLength(4);
    fireEvent.click(screen.getByText('查看更多（还有 2 个）'));
    expect(screen.getAllByTestId('douyin-work')).toHaveLength(6);
    fireEvent.click(screen.getByText('作品0'));
    const frame = screen.getByTitle('作品0') as HTMLIFrameElement;
    expect(frame.getAttribute('src')).toBe('https://www.douyin.com/player/video?vid=73000000000&autoplay=1');
    expect(frame.getAttribute('sandbox')).toBe('allow-scripts allow-same-origin allow-presentation');
    expect(frame.getAttribute('allow')).toBe('autoplay; fullscreen');
    expect(frame.getAttribute('referrerpolicy')).toBe('no-referrer');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.queryByTestId('douyin-player')).toBeNull();
  });

  it.each([
    [1920, 1080, 1.4],
    [1280, 700, (700 - 64) / 672],
    [500, 1080, (500 - 128) / 324],
  ])('scales the player for a %d × %d window', (width, height, scale) => {
    expect(playerScale(width, height)).toBeCloseTo(scale);
  });
});

describe('account list', () => {
  const accounts: DouyinAccount[] = [
    { id: 'MS4a', url: 'https://www.douyin.com/user/MS4a', name: '甲', bio: '12万粉丝 · 家居\n第二行', avatar: '', relation: '相互关注', box: null },
    { id: 'https://x/u/2', url: 'https://x/u/2', name: '', bio: '', avatar: '', relation: '', box: null },
  ];

  it('composes the instruction from the picked accounts and clears the pick', () => {
    const send = vi.fn();
    render(<AccountList accounts={accounts} send={send} />);
    expect(screen.getByText('勾选账号后,选点赞、评论或 @(可多选)一起做,执行前会先请你确认')).toBeTruthy();
    const boxes = screen.getAllByRole('checkbox');
    fireEvent.click(boxes[1]!);
    fireEvent.click(boxes[0]!);
    expect(screen.getByText('已选 2 个')).toBeTruthy();
    const start = screen.getByText('开始') as HTMLButtonElement;
    expect([start.disabled, start.title]).toEqual([true, '先选要做的动作']);
    fireEvent.click(screen.getByText('评论'));
    fireEvent.click(screen.getByText('固定内容'));
    expect(start.title).toBe('先填好固定内容');
    fireEvent.change(screen.getByPlaceholderText('每条都发这一句(最多 100 字)'), { target: { value: '真不错' } });
    fireEvent.click(screen.getByText('2 条'));
    fireEvent.click(start);
    expect(send.mock.calls[0]![0]).toBe(
      '对下面这些抖音账号各自最新发布的 2 条作品(不算置顶):各发一条评论,内容固定为「真不错」,不要改写。\n- 甲(secUserId: MS4a)\n- 未命名账号(https://x/u/2)\n取到作品后把这些动作一次性全部调用,系统会弹一张确认卡给我,不用另外再问我。',
    );
    expect(screen.getAllByRole('checkbox').every((box) => !(box as HTMLInputElement).checked)).toBe(true);
    expect(screen.getByLabelText('打开 未命名账号 的主页')).toBeTruthy();
  });

  it('without a send callback rows open pages and carry no check boxes', () => {
    render(<AccountList accounts={accounts} />);
    expect(screen.queryAllByRole('checkbox')).toHaveLength(0);
    expect(screen.getByText('12万粉丝 · 家居')).toBeTruthy();
  });
});

describe('opening a page', () => {
  const box = { accountId: 'a1', appId: 'app' };

  it('opens the box browser page when the connector opened it', async () => {
    const open = vi.fn(async () => undefined);
    const invoke = vi.fn(async () => ({ data: { opened: true, novncUrl: 'https://remote.test/vnc.html' } }));
    await openDouyinPage('https://www.douyin.com/video/1', box, { invoke, open, warn: vi.fn() });
    expect(invoke).toHaveBeenCalledWith('account.page.open', { url: 'https://www.douyin.com/video/1' }, ['a1'], 'app');
    // re-rooted under the device like every remote-browser page
    expect(open).toHaveBeenCalledWith(expect.stringMatching(/^http:\/\/127.0.0.1:8080\/novnc\/.*vnc\.html/));
  });

  it.each<[string, () => Promise<unknown>]>([
    ['not opened', async () => ({ opened: false })],
    ['failed', async () => Promise.reject(new Error('x'))],
    ['silent past the limit', () => new Promise(() => undefined)],
  ])('falls back to the plain page with the notice when %s', async (_name, invoke) => {
    const open = vi.fn(async () => undefined);
    const warn = vi.fn();
    await openDouyinPage('https://p/1', box, { invoke, open, warn, giveUpMs: 5 });
    expect(warn).toHaveBeenCalledWith('没能用盒子里的抖音打开', '先用普通窗口打开了,可能需要登录才能看全');
    expect(open).toHaveBeenCalledWith('https://p/1');
  });

  it('runs one opening at a time', async () => {
    let finish = () => undefined as void;
    const open = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const first = openDouyinPage('https://p/1', null, { open });
    expect(await openDouyinPage('https://p/2', null, { open })).toBe(false);
    finish();
    expect(await first).toBe(true);
    expect(open).toHaveBeenCalledOnce();
  });
});
