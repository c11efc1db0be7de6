// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { dataUrlParts, jsonBodyWithMedia, mediaSlot } from './dataUrlBody';

const bytes = (length: number) => Uint8Array.from({ length }, (_, i) => (i * 7) % 256);

describe('data-URL bodies', () => {
  it.each([0, 1, 2, 3, 3 * 1024 * 1024 + 1])('encodes %d bytes like a one-shot base64', async (length) => {
    const data = bytes(length);
    const url = await (await dataUrlParts(new Blob([data], { type: 'video/mp4' }))).text();
    expect(url).toBe(`data:video/mp4;base64,${Buffer.from(data).toString('base64')}`);
  });

  it('puts each media where its slot is and keeps the JSON valid', async () => {
    const body = await jsonBodyWithMedia(
      { model: 'm', content: [{ type: 'text', text: '引号 " 与换行\n' }, { type: 'video_url', video_url: { url: mediaSlot(1) } }, { image_url: { url: mediaSlot(0) } }] },
      [new Blob([bytes(5)], { type: 'image/png' }), new Blob([bytes(4)], { type: 'video/mp4' })],
    );
    expect(body.type).toBe('application/json');
    const parsed = JSON.parse(await body.text());
    expect(parsed.content[0].text).toBe('引号 " 与换行\n');
    expect(parsed.content[1].video_url.url).toBe(`data:video/mp4;base64,${Buffer.from(bytes(4)).toString('base64')}`);
    expect(parsed.content[2].image_url.url).toBe(`data:image/png;base64,${Buffer.from(bytes(5)).toString('base64')}`);
  });
});
