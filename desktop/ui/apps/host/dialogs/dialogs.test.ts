import { describe, expect, it } from 'vitest';
import { boundConnection, isWebPayload, skeletonCompletion } from './bindSession';
import { newConnection, platformFace, statusLabel } from './connectionFacts';

describe('scan binding', () => {
  it.each([
    ['https://login.test/qr/1', true],
    ['http://x', true],
    ['skeleton:b1', false],
  ])('%s is shown as a QR image: %s', (payload, web) => {
    expect(isWebPayload(payload)).toBe(web);
  });

  it('resolves with the listed connection, else a minimal one', () => {
    const listed = [{ id: 'c1', platform: 'test', name: 'A', status: 'active' }];
    expect(boundConnection(listed, 'c1', 'test')).toBe(listed[0]);
    expect(boundConnection(listed, 'c9', 'test', '新号')).toEqual({ id: 'c9', platform: 'test', name: '新号' });
    expect(boundConnection(null, 'c9', 'test')).toEqual({ id: 'c9', platform: 'test', name: undefined });
  });

  it('completes the skeleton with a demonstration credential', () => {
    expect(skeletonCompletion(42)).toEqual({ credentials: { token: 'demo-42' }, meta: { source: 'qr-bind-skeleton' } });
  });
});

describe('account management', () => {
  it.each([
    ['douyin', '抖音', '🎵'],
    ['boss', 'Boss直聘', '💼'],
    ['myplatform', 'myplatform', '🔗'],
  ])('%s shows as %s %s', (id, label, emoji) => {
    expect(platformFace(id)).toEqual({ label, emoji });
  });

  it.each([
    ['active', '已授权'],
    ['authorizing', '授权中'],
    ['expired', '已失效'],
    ['revoked', '已解绑'],
    ['weird', '已授权'],
    [undefined, '已授权'],
  ])('status %s reads %s', (status, label) => {
    expect(statusLabel(status)).toBe(label);
  });

  it('sends a credential only when typed', () => {
    expect(newConnection('weibo', ' 主号 ', '')).toEqual({ platform: 'weibo', name: '主号' });
    expect(newConnection('weibo', '主号', 'tok')).toEqual({ platform: 'weibo', name: '主号', credentials: { token: 'tok' } });
  });
});
