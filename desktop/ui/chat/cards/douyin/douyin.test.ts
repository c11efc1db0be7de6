import { describe, expect, it } from 'vitest';
import { authorText, countText, workDate } from './format';
import { batchInstruction, startBlocker, type BatchChoice } from './instruction';
import { accountBio, accountName, playableId, readDouyinAccounts, readDouyinWorks } from './readers';

const BASE = 'https://www.douyin.com';

describe('works reader', () => {
  it('reads a works list with its author, platform pages and the account box', () => {
    const works = readDouyinWorks({
      accountId: 'acc',
      appId: 'app',
      data: {
        nickname: '小店',
        works: [
          { aweme_id: '7301234567890', title: '开箱', digg_count: 12000, comment_count: '3', play_count: null, create_time: 1_700_000_000 },
          { share_url: 'https://v.example/s/1', title: '分享' },
          { title: '没有地址' },
        ],
      },
    });
    expect(works).toHaveLength(2);
    expect(works[0]).toMatchObject({ id: '7301234567890', url: `${BASE}/video/7301234567890`, author: '小店', likes: 12000, comments: '3', plays: null, time: 1_700_000_000, kind: 'video' });
    expect(works[1]!.url).toBe('https://v.example/s/1');
    expect(works[0]!.box).toEqual({ accountId: 'acc', appId: 'app' });
  });

  it('reads search items, skipping users and marking live rooms', () => {
    const works = readDouyinWorks({
      items: [
        { type: 'user', url: 'https://u' },
        { type: 'live', roomId: 'r1', url: 'https://live/r1', title: '直播中' },
        { type: 'video', videoId: '123', url: 'https://v/123', likes: '1.2万' },
      ],
    });
    expect(works.map((work) => [work.id, work.kind, work.likes])).toEqual([
      ['r1', 'live', null],
      ['123', 'video', '1.2万'],
    ]);
    expect(works[0]!.box).toBeNull();
  });

  it('reads a single work', () => {
    const [work] = readDouyinWorks(JSON.stringify({ awemeId: '99887766', desc: '描述', media: { cover: 'c.jpg' }, author: { name: '@作者' }, stats: { likeCount: 5, commentCount: 6 } }));
    expect(work).toMatchObject({ url: `${BASE}/video/99887766`, title: '描述', cover: 'c.jpg', author: '@作者', likes: 5, comments: 6 });
  });

  it.each([[null], ['oops'], [{ something: 1 }]])('reads nothing from %j', (input) => {
    expect(readDouyinWorks(input)).toEqual([]);
  });

  it.each<[string, string, 'video' | 'live', string | null]>([
    ['73012345', '', 'video', '73012345'],
    ['1234567', 'https://x/video/1234567', 'video', null],
    ['https://x/video/12345678?a=1', 'https://x/video/12345678?a=1', 'video', '12345678'],
    ['12345678', '', 'live', null],
  ])('player id of %s', (id, url, kind, expected) => {
    expect(playableId({ id, url, kind })).toBe(expected);
  });
});

describe('accounts reader', () => {
  it.each([
    ['好物推荐 认证徽章 抖音号：abc', '好物推荐'],
    ['小王 相互关注', '小王'],
    ['关注我 抖音号: x', '关注我'],
    ['小李关注', '小李关注'],
    ['张三 抖音号：', '张三'],
  ])('name of %s', (nickname, name) => {
    expect(accountName(nickname)).toBe(name);
  });

  it.each([
    ['获赞 3.4万 12万粉丝 专注家居好物', '12万粉丝 · 专注家居好物'],
    ['获赞 10 200粉丝', '200粉丝'],
    ['只有简介', '只有简介'],
  ])('bio of %s', (coverText, bio) => {
    expect(accountBio(coverText)).toBe(bio);
  });

  it('reads search users and the users list, dropping rows without an address', () => {
    expect(readDouyinAccounts({ items: [{ type: 'user', userId: 'u1', nickname: '阿明 已关注', coverText: '' }, { type: 'video', url: 'v' }] })).toEqual([
      { id: 'u1', url: `${BASE}/user/u1`, name: '阿明', bio: '阿明 已关注', avatar: '', relation: '', box: null },
    ]);
    const users = readDouyinAccounts({ data: { users: [{ secUserId: 'MS4', name: '甲', relationStatus: '相互关注' }, { name: '无id' }] } });
    expect(users.map((user) => [user.url, user.relation])).toEqual([[`${BASE}/user/MS4`, '相互关注']]);
  });
});

describe('batch instruction', () => {
  const accounts = [
    { id: 'MS4abc', url: `${BASE}/user/MS4abc`, name: '甲' },
    { id: 'https://v.example/u/2', url: 'https://v.example/u/2', name: '' },
  ];
  const choice = (extra: Partial<BatchChoice>): BatchChoice => ({ like: false, comment: false, mention: false, perAccount: 1, fixedText: null, ...extra });

  it('composes every action with fixed text byte for byte', () => {
    expect(batchInstruction(accounts, choice({ like: true, comment: true, mention: true, perAccount: 7, fixedText: ' 你好 ' }))).toBe(
      '对下面这些抖音账号各自最新发布的 3 条作品(不算置顶):点赞;各发一条评论,内容固定为「你好」,不要改写;在评论区 @ 对方,招呼语固定为「你好」,不要改写。\n' +
        '- 甲(secUserId: MS4abc)\n' +
        '- 未命名账号(https://v.example/u/2)\n' +
        '取到作品后把这些动作一次性全部调用,系统会弹一张确认卡给我,不用另外再问我。',
    );
  });

  it('lets the agent write comments and greetings', () => {
    expect(batchInstruction(accounts.slice(0, 1), choice({ comment: true, mention: true, perAccount: 0 })).split('\n')[0]).toBe(
      '对下面这些抖音账号各自最新发布的 1 条作品(不算置顶):各写一条贴合内容的评论;在评论区 @ 对方打个招呼。',
    );
  });

  it.each<[Partial<BatchChoice>, string]>([
    [{}, '先选要做的动作'],
    [{ comment: true, fixedText: '  ' }, '先填好固定内容'],
    [{ like: true, fixedText: '' }, ''],
    [{ mention: true }, ''],
  ])('start blocker of %j', (extra, blocker) => {
    expect(startBlocker(choice(extra))).toBe(blocker);
  });
});

describe('strip texts', () => {
  it.each<[number | string | null, string]>([
    [123_456_789, '1.2亿'],
    [30_000, '3万'],
    [15_500, '1.6万'],
    [9_999, '9999'],
    ['10w+', '10w+'],
    [null, ''],
  ])('count %j → %s', (value, text) => {
    expect(countText(value)).toBe(text);
  });

  it('dates this year by month and day, other years in full, in Beijing time', () => {
    const now = Date.UTC(2026, 5, 1);
    expect(workDate(Date.UTC(2026, 2, 3, 17) / 1000, now)).toBe('3/4');
    expect(workDate(Date.UTC(2025, 11, 31, 12) / 1000, now)).toBe('2025/12/31');
  });

  it('does not double the @', () => {
    expect([authorText('@小店'), authorText('小店'), authorText('')]).toEqual(['@小店', '@小店', '']);
  });
});
