import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { connection } from '../../shell/session/connection';
import { DEVICE, stubBuildSettings } from '../../shell/api/testing/env';
import { PLATFORM_IMAGE_LIMIT_MS, PLATFORM_POLL_MS, platformImages, type PlatformImageOps } from './platformImages';

beforeEach(() => {
  stubBuildSettings();
  localStorage.setItem('device.apiBase', DEVICE);
  connection.load();
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllEnvs();
});

function ops(cardsInTurn: unknown[][], records: unknown[] = []): PlatformImageOps & { created: unknown[] } {
  const created: unknown[] = [];
  let turn = 0;
  return {
    created,
    create: async (record) => {
      created.push(record);
      return { id: 7 };
    },
    list: async () => records,
    cards: async () => cardsInTurn[Math.min(turn++, cardsInTurn.length - 1)],
  };
}

describe('platform images', () => {
  it('waits while a card is pending, then gives the successful ones as device addresses', async () => {
    const device = ops([
      [{ generation_id: 7, status: 'pending' }],
      [
        { generation_id: 7, status: 'success', file_id: 'f1' },
        { generation_id: 7, status: 'failed', error_msg: 'x' },
        { generation_id: 8, status: 'success', url: 'other' },
      ],
    ]);
    const running = platformImages('m', 'p', { n: 2 }, undefined, device);
    await vi.advanceTimersByTimeAsync(PLATFORM_POLL_MS * 2);
    const images = await running;
    expect(images.map((image) => image.dataUrl)).toEqual([`${DEVICE}/api/files/f1/raw`]);
    expect(device.created).toEqual([{ type: 'image', model: 'm', prompt: 'p', params: { n: 2 } }]);
  });

  it.each([
    [[[{ generation_id: 7, status: 'failed', error_msg: '内容违规' }]], [], '内容违规'],
    [[[{ generation_id: 7, status: 'failed' }]], [], '平台图片生成失败'],
    [[[]], [{ id: 7, status: 'failed', error_msg: '额度不足' }], '额度不足'],
  ])('fails with the card or record text %#', async (cards, records, text) => {
    const running = platformImages('m', 'p', {}, undefined, ops(cards, records));
    const outcome = expect(running).rejects.toThrow(text);
    await vi.advanceTimersByTimeAsync(PLATFORM_POLL_MS);
    await outcome;
  });

  it('gives up after six minutes of pending cards', async () => {
    const running = platformImages('m', 'p', {}, undefined, ops([[{ generation_id: 7, status: 'pending' }]]));
    const outcome = expect(running).rejects.toThrow('平台图片生成超时');
    await vi.advanceTimersByTimeAsync(PLATFORM_IMAGE_LIMIT_MS + PLATFORM_POLL_MS);
    await outcome;
  });

  it('stops at once when cancelled', async () => {
    const controller = new AbortController();
    const running = platformImages('m', 'p', {}, controller.signal, ops([[]]));
    const outcome = expect(running).rejects.toMatchObject({ name: 'AbortError' });
    await vi.advanceTimersByTimeAsync(PLATFORM_POLL_MS / 2);
    controller.abort();
    await outcome;
  });
});
